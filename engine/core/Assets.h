#pragma once
// Content handles shared by game code and the renderer. Everything the game shows is made at
// start-up from a short description (colours and a pattern), so the repository holds no
// picture files; the renderer turns a description into pixels once and caches it by identity.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Colour {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Colour&) const = default;
    // "#rrggbb" or "#rrggbbaa"; false (and the colour untouched) when the text is not one.
    static bool Parse(std::string_view text, Colour& out);
};

// A picture described by a pattern ("horizontal", "vertical", "disc", "cross", "kit", "portrait",
// "icon" ...) and its colours; what a pattern means is up to the renderer.
struct Texture {
    std::string name;
    std::string pattern;
    std::vector<Colour> colours;
    std::string glyph;  // icons: the symbol drawn on top
};

// A sprite is compared by identity: two sprites that look the same are still different sprites.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
};

// Shared by every model that wears it: changing its texture re-dresses all of them at once.
struct Material {
    std::string name;
    Colour color;
    std::shared_ptr<Texture> mainTexture;
};

using SpriteRef = std::shared_ptr<Sprite>;
using TextureRef = std::shared_ptr<Texture>;
using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine
