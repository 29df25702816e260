#pragma once
// Small builders shared by the HUD and the card template: procedural sprites and interface
// nodes.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace ui_build {

// A sprite drawn from a texture pattern ("circle", "pill", "panel", "banner"...) and colours.
inline engine::SpriteRef Sprite(const char* name, const char* pattern,
                                std::vector<engine::Colour> colours, const char* glyph = "") {
    auto texture = std::make_shared<engine::Texture>(
        engine::Texture{name, pattern, std::move(colours), glyph});
    return std::make_shared<engine::Sprite>(engine::Sprite{name, texture});
}

// A child interface node of parent, with its RectTransform.
inline engine::GameObject& Node(const char* name, engine::GameObject& parent) {
    engine::GameObject& o = engine::CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    engine::RectTransform::Of(o);
    return o;
}

}  // namespace ui_build
