#pragma once
// The challenge strip: one image per challenge, the current one marked, scrolled so that it
// sits in the middle of the strip.

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

class ProgressBar : public engine::Component {
public:
    // The strip only scrolls to challenges up to this number; later ones are left where the
    // strip ends.
    static constexpr int kLastScrolledChallenge = 8;

    // --- scene data
    std::vector<engine::Ref<engine::Image>> levelImage;  // one per challenge
    engine::SpriteRef activeSprite;
    engine::Ref<engine::ScrollRect> scroller;

protected:
    // When first active.
    void Start() override;

private:
    engine::Routine ScrollToCurrent(int challenge);
};
