// Input that a person gives: a key, pad button, mouse click or finger pressed and let go
// between two frames (or inside one physics step) still counts, at any frame rate.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/MatchKeys.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/match/CameraMotion.h"
#include "game/match/PowerCard.h"
#include "game/match/PowerCardManager.h"
#include "game/state/GameConstants.h"
#include "tests/game/match/PlayFixture.h"

namespace {

// How the press reaches the HUD.
enum class Device { Keyboard, Pad, Mouse, Finger };

const char* Name(Device d) {
    switch (d) {
        case Device::Keyboard:
            return "keyboard";
        case Device::Pad:
            return "controller";
        case Device::Mouse:
            return "mouse";
        case Device::Finger:
            return "finger";
    }
    return "?";
}

class MatchInputTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // One magnet card, full from the start (every card is, in the match after a first win).
        GameConstants::SetLevel(1);
        GameConstants::SetMySelectedPower(0, 1);
        GameConstants::SetCardAmountAtIndex(1, 3);
    }

    // One frame of the window loop at fps: the frame's events, the keys read, the step.
    void Frame(float fps, const std::function<void()>& events = {}) {
        engine::Input::NewFrame();
        if (events) {
            events();
        }
        keys.Update(engine);
        engine.Step(1.0f / fps);
    }
    void Frames(float fps, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / fps) {
            Frame(fps);
        }
    }

    // A press and its release, both between the same two frames.
    void TapBetweenFrames(float fps, Device device, const std::string& key, const std::string& pad,
                          engine::GameObject* button) {
        Frame(fps, [&] {
            if (device == Device::Keyboard || device == Device::Pad) {
                const std::string& name = device == Device::Keyboard ? key : pad;
                engine::Input::SetKey(name, true);
                engine::Input::SetKey(name, false);
                return;
            }
            ASSERT_NE(button, nullptr);
            engine::Vec2 centre;
            ASSERT_TRUE(ui->ScreenCentre(*button->GetComponent<engine::Button>(), centre));
            const int pointer = device == Device::Mouse ? 0 : 7;
            ui->PointerDown(pointer, centre);
            ui->PointerUp(pointer, centre);
        });
    }

    MatchKeys keys;
};

constexpr float kFrameRates[] = {15, 30, 60, 144, 240};  // 144 and 240: inside one 20 ms step
constexpr Device kDevices[] = {Device::Keyboard, Device::Pad, Device::Mouse, Device::Finger};

TEST_F(MatchInputTest, ATapOfSlideBetweenTwoFramesSlidesAtEveryFrameRate) {
    KickOff();
    HoldOpponent();
    for (const float fps : kFrameRates) {
        for (const Device device : kDevices) {
            SCOPED_TRACE(std::string(Name(device)) + " at " + std::to_string(fps) + " fps");
            Frames(fps, 1.5);  // the last slide is over
            ball->NullBallOwner();
            PlaceBall({0, 0.2f, 3});
            Frame(fps);
            ASSERT_TRUE(hud->SlideBtnInteract());
            int slides = 0;
            const auto id = Events().slided.Add([&] { ++slides; });
            TapBetweenFrames(fps, device, "l", "pad_b", hud->slideBtn.Get());
            Frame(fps);
            Events().slided.Remove(id);
            EXPECT_EQ(slides, 1);
        }
    }
}

TEST_F(MatchInputTest, ATapOfShootBetweenTwoFramesKicksTheBallAway) {
    KickOff();
    HoldOpponent();
    for (const float fps : kFrameRates) {
        for (const Device device : kDevices) {
            SCOPED_TRACE(std::string(Name(device)) + " at " + std::to_string(fps) + " fps");
            Frames(fps, 1.0);  // past the 0.8 s without taking after the last shot
            // The footballer faces the side wall, away from the aim point: a free shot, whose
            // strength is the charge.
            Place(user->gameObject(), {0, 0, 0}, 0);
            PlaceBall({0, 0.2f, 0.3f});
            GiveUserTheBall();
            hud->SwitchToShootUI();
            Frame(fps);
            const int kicks = Cued(MatchCue::Kick);
            TapBetweenFrames(fps, device, "j", "pad_a", hud->shootBtn.Get());
            Frames(fps, 0.6);
            EXPECT_EQ(Cued(MatchCue::Kick), kicks + 1);
            EXPECT_GT(engine::Distance(BallAt(), engine::Vec3{0, 0.2f, 0.3f}), 0.5f)
                << "a tap kicks with the least charge, not with none";
        }
    }
}

TEST_F(MatchInputTest, ATapOfACardThePauseOrTheCameraBetweenTwoFramesCounts) {
    KickOff();
    HoldOpponent();
    Run(0.6);  // the cards are dealt half a second into the scene
    auto* manager = engine.FindObjectOfType<PowerCardManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->Cards().size(), 1u);
    PowerCard& card = *manager->Cards()[0];
    auto* camera = engine.FindObjectOfType<CameraMotion>();
    ASSERT_NE(camera, nullptr);
    for (const float fps : {15.0f, 60.0f, 240.0f}) {
        for (const Device device : kDevices) {
            SCOPED_TRACE(std::string(Name(device)) + " at " + std::to_string(fps) + " fps");
            // The card: fired once, which refills it over the next ten steps.
            logic->playerIsUnderPower = logic->enemyIsUnderPower = false;
            card.fill->fillAmount = 1;
            card.isPowerOn = true;
            card.SetTotalAmount(3);
            const int refusals = card.refusals();
            int used = 0;
            const auto id = Events().powerCardUsed.Add([&] { ++used; });
            TapBetweenFrames(fps, device, "1", "pad_x", &card.gameObject());
            Events().powerCardUsed.Remove(id);
            EXPECT_EQ(used, 1);
            EXPECT_EQ(card.refusals(), refusals);

            const int view = camera->currentCameraPtr;
            TapBetweenFrames(fps, device, "c", "pad_back", engine.Find("CameraBtn"));
            EXPECT_NE(camera->currentCameraPtr, view);

            TapBetweenFrames(fps, device, "escape", "pad_start", hud->pauseBtn.Get());
            EXPECT_TRUE(hud->paused());
            EXPECT_EQ(engine::Time::timeScale(), 0.0f);
            TapBetweenFrames(fps, device, "escape", "pad_start", hud->pauseBtn.Get());
            EXPECT_FALSE(hud->paused());
            EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        }
    }
}

TEST_F(MatchInputTest, WhilePausedTheActionButtonsTakeNoPressAndTheClockStands) {
    KickOff();
    HoldOpponent();
    engine::Vec2 centre;
    ASSERT_TRUE(ui->ScreenCentre(*hud->pauseBtn->GetComponent<engine::Button>(), centre));
    Frame(60, [&] {
        ui->PointerDown(0, centre);
        ui->PointerUp(0, centre);
    });
    ASSERT_TRUE(hud->paused());
    const float clock = logic->timePassed;
    int slides = 0;
    Events().slided.Add([&] { ++slides; });
    for (int i = 0; i < 30; ++i) {
        Frame(60, [&] { engine::Input::SetKey("l", i < 10); });
    }
    EXPECT_EQ(slides, 0);
    EXPECT_EQ(logic->timePassed, clock);
    // Esc plays on, as the overlay says.
    Frame(60, [] { engine::Input::SetKey("escape", true); });
    EXPECT_FALSE(hud->paused());
}

// A card the rules refuse does not look available and answers a tap with a shake and a sound.
TEST_F(MatchInputTest, ARefusedCardTapShakesWithTheRefusalCue) {
    logic = &LoadMatch();
    Run(0.6);  // dealt, still in the countdown
    auto* manager = engine.FindObjectOfType<PowerCardManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->Cards().size(), 1u);
    PowerCard& card = *manager->Cards()[0];
    auto* back = card.gameObject().GetComponent<engine::Image>();
    const auto brightness = [&] { return back->color.r + back->color.g + back->color.b; };

    struct Case {
        const char* when;
        std::function<void()> set;
    };
    const Case cases[] = {
        {"in the countdown", [] {}},
        {"while the user's power runs", [&] { logic->playerIsUnderPower = true; }},
        {"while the opponent's power runs", [&] { logic->enemyIsUnderPower = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        c.set();
        Run(0.1);
        ASSERT_TRUE(card.Refused());
        const float dimmed = brightness();
        const int amount = card.TotalAmount();
        const int refused = Cued(MatchCue::CardRefused);
        ASSERT_TRUE(ui->Tap(*card.myButton));
        EXPECT_EQ(Cued(MatchCue::CardRefused), refused + 1);
        EXPECT_EQ(card.TotalAmount(), amount) << "nothing fired";
        EXPECT_TRUE(card.showingRefusal());
        Run(0.5);
        EXPECT_FALSE(card.showingRefusal());
        EXPECT_FLOAT_EQ(brightness(), dimmed) << "back to dimmed, in place";
        logic->playerIsUnderPower = logic->enemyIsUnderPower = false;
        for (int i = 0; i < 60 && !Playing(); ++i) {
            Run(0.1);  // on to the kick-off
        }
        Run(0.1);
        EXPECT_FALSE(card.Refused());
        EXPECT_GT(brightness(), dimmed) << "lit again once powers are taken";
    }
}

}  // namespace
