#pragma once
// Puts the interface tree on screen: each frame, between UiDrawSurface::BeginFrame and
// EndFrame, Paint() draws UISystem::DrawList() into the surface's foreground draw list. Give
// the UISystem the window's size (SetScreenSize) so the canvases scale from their reference
// resolution straight to window units; text then picks its raster size from the size it
// really has on screen and stays crisp however large the window is.
//
// Sprites are procedural descriptions (engine::Texture: pattern, colours, glyph), drawn here
// with vector shapes by pattern:
//   circle            filled disc (colour 0) with a rim (colour 1), glyph icon on top
//   ring              translucent disc (colour 0) with a rim (colour 1)
//   panel, pill       rounded rect (colour 0) with a border (colour 1); a pill is fully round
//   banner            a big rounded banner with the glyph as large bold text
//   horizontal        bands stacked top to bottom, one per colour; vertical: left to right
//   disc, cross, diamond   a field (colour 0) with the figure (colour 1)
//   canton            13 stripes of colours 0 and 1, a colour 2 field of dots at the hoist
//   shield            3 bands of colours 0..2, a checked shield of colours 0 and 1 in the middle
//   stripes, hoops, checks, sash   two-colour kit patterns
//   icon, portrait, avatar         a disc with the glyph (its first letter unless a known icon)
// Anything else is a plain rect of colour 0. Every colour is multiplied by the graphic's
// colour and tint. Filled images show only their filled part; clip rects are respected.

#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/ui/Rect.h"

struct ImDrawList;
struct ImFont;

namespace engine {

class Image;
class Text;
class UISystem;
class UiDrawSurface;
struct DrawItem;

class UiPainter {
public:
    explicit UiPainter(UiDrawSurface& surface) : surface_(surface) {}

    // Draws everything the interface shows this frame; does nothing outside a surface frame.
    void Paint(const UISystem& ui);
    void Paint(const std::vector<DrawItem>& items);

    // A plain rect in window units (an overlay's backdrop).
    void Fill(const Rect& windowRect, Colour colour);
    // A line of text centred in a window-unit rect, for overlays that are not in the tree
    // (pause, prompts). Outlined so that it reads over any picture.
    void Caption(std::string_view text, const Rect& windowRect, float pixelSize, Colour colour,
                 bool bold = true);

    // The glyph names drawn as vector icons; any other glyph is drawn as its first letter.
    static bool IsVectorIcon(std::string_view glyph);

private:
    void DrawImage(ImDrawList& list, const Image& image, const Rect& rect, float scale);
    void DrawText(ImDrawList& list, const Text& text, const Rect& rect, float scale);
    void DrawPicture(ImDrawList& list, const Texture* texture, Colour tint, const Rect& r,
                     float scale);
    void DrawGlyph(ImDrawList& list, std::string_view glyph, Rect box, Colour colour, Colour shade);
    void DrawRadial(ImDrawList& list, const Image& image, const Rect& rect, float scale);
    void DrawStadium(ImDrawList& list, const Texture* texture, Colour tint, const Rect& r);
    void DrawFocus(ImDrawList& list, const Texture* texture, Colour tint, const Rect& r,
                   float scale);
    void DrawEmblemFlag(ImDrawList& list, const Texture* texture, Colour tint, const Rect& r,
                        float scale, bool canton);
    ImFont* FontFor(float pixelSize, bool bold) const;

    UiDrawSurface& surface_;
};

}  // namespace engine
