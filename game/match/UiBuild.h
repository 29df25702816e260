#pragma once
// Small builders shared by the HUD and the card template: procedural sprites, interface nodes
// and labels.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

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

// A text filling a new child of parent, shadowed, letting pointers through.
inline engine::Text& Label(
    engine::GameObject& parent, const char* name, const std::string& text, float size,
    engine::Text::Alignment alignment = engine::Text::Alignment::MiddleCenter, bool bold = true) {
    engine::GameObject& o = Node(name, parent);
    engine::RectTransform::Of(o).FillParent();
    engine::Text& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = alignment;
    t.bold = bold;
    t.effect = engine::Text::Effect::Shadow;
    t.raycastTarget = false;
    return t;
}

}  // namespace ui_build
