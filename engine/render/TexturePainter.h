#pragma once
// Paints the pictures the game describes by pattern name and colours (engine::Texture) into
// images. Colours are sRGB, as written in the catalog.
//
// Patterns:
//   "plain" / "solid" / ""   colours[0]
//   "stripes"                 vertical bands cycling through the colours (mown grass, with a
//                             faint blade noise)
//   "checker"                 8x8 squares of colours[0] and colours[1]
//   "horizontal", "vertical"  flag bands top to bottom / left to right
//   "disc"                    colours[1] disc on colours[0]
//   "cross"                   colours[1] cross on colours[0]
//   "diamond"                 colours[1] rhombus on colours[0], colours[2] disc in its middle
//   "canton"                  13 stripes of colours[0] and [1], a colours[2] field of
//                             colours[1] dots at the hoist's top
//   "shield"                  3 bands of colours[0..2], a shield of colours[0] and [1]
//                             checks in the middle
//   "icon", "avatar"          round badge: colours[0] disc, colours[1] ring and a mark chosen
//                             by the glyph
//   "portrait"                head and shoulders from colours skin, hair, boots
//   "kit:<style>"             a kit atlas (see KitRegion) from shirt, shorts, socks and trim
//                             colours; styles plain, stripes, hoops, sash, checks
// An unknown pattern is painted plain in colours[0], with one warning per pattern name.

#include <string>

#include "engine/core/Assets.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Mesh.h"

namespace engine {

// Where the parts of a kit sit in a "kit:" texture, as texture-coordinate rectangles for
// Mesh::RemapUv: the shirt takes the top five eighths, the shorts the next quarter, the socks
// the last eighth. Shirt patterns run around u (wrap a torso once around it).
struct KitRegion {
    TexCoord from;
    TexCoord to;
    static constexpr KitRegion Shirt() { return {{0, 0}, {1, 0.625f}}; }
    static constexpr KitRegion Shorts() { return {{0, 0.625f}, {1, 0.875f}}; }
    static constexpr KitRegion Socks() { return {{0, 0.875f}, {1, 1}}; }
};

class TexturePainter {
public:
    static Bitmap Paint(const Texture& texture);
    // Identifies a picture by what it shows: equal keys paint equal images.
    static std::string ContentKey(const Texture& texture);
};

}  // namespace engine
