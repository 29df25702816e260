// The ad framework in the menus: the interstitial as the loading screen leaves a match, the
// banner that covers no control, the rating dialog and its gate.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/ads/InappReviewManager.h"
#include "game/menus/RateDialogListener.h"
#include "game/modes/ResultScreens.h"
#include "game/presentation/HouseAdScreens.h"
#include "platform/ads/ScriptedAdNetwork.h"
#include "tests/game/menus/MenuFixture.h"

using platform::AdFormat;

// Each test decides for itself whether ads exist: the framework is there only once StartAds has
// run, so a test that skips the call sees the menus without one.
class AdScreensTest : public MenuFixture {
protected:
    // The raw pointer is kept before the network is moved into the controller, since the
    // controller owns it afterwards. The network is set before StartAdController so that the
    // start-up runs on the scripted one, and 1.2 seconds pass before a test uses the controller.
    AdController& StartAds() {
        engine::GameObject& holder = engine.CreateObject("AdController");
        AdController& ads = holder.AddComponent<AdController>(true);
        auto scripted = std::make_unique<platform::ScriptedAdNetwork>();
        net = scripted.get();
        ads.SetNetwork(std::move(scripted));
        ads.StartAdController();
        Run(1.2);
        return ads;
    }
    RateDialogListener* Dialog() { return engine.FindObjectOfType<RateDialogListener>(); }
    // Not owned: null until StartAds, then the network of the latest controller. It must not be
    // used once that controller is gone, until StartAds has set it again.
    platform::ScriptedAdNetwork* net = nullptr;
};

TEST_F(AdScreensTest, TheInterstitialFollowsAMatchButNotAChallenge) {
    for (const GameMode mode : {GameMode::Match, GameMode::Challenges}) {
        SCOPED_TRACE(GameModeName(mode));
        // The second pass needs a controller of its own. Its new network has counted no shows, so
        // the 1 or 0 expected below belongs to this mode alone and not to the match of the pass
        // before.
        if (AdController* old = AdController::instance()) {
            engine::Destroy(old->gameObject());
            Step();
        }
        StartAds();
        session.gameMode = mode;
        engine.scenes().LoadScene("Match");
        Step();
        engine::Instantiate(MenuManager::ScreenPath(MenuState::LoadingMenu));
        Run(2.5);
        EXPECT_EQ(net->shows(AdFormat::Interstitial), mode == GameMode::Match ? 1 : 0);
    }
}

// StartAds is left out on purpose. The wait is the same 2.5 seconds as with ads, so leaving the
// match must not depend on an ad being closed.
TEST_F(AdScreensTest, WithoutAnAdFrameworkTheLoadingScreenStillLeavesTheMatch) {
    engine.scenes().LoadScene("Match");
    Step();
    engine::Instantiate(MenuManager::ScreenPath(MenuState::LoadingMenu));
    Run(2.5);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Menus");
}

TEST_F(AdScreensTest, TheBannerCoversNoControlOfTheMenusAndHidesOverAMatch) {
    ASSERT_TRUE(ResultScreens::Register());
    AdController& ads = StartAds();
    const engine::Rect banner = HouseAdScreens::BannerRect(ads.bannerPosition);
    // Checks every rectangle in the engine, not just one screen, so a screen left over from an
    // earlier step would be checked too. Buttons and non-empty texts count; plain images and empty
    // texts may lie under the banner. Both sides of the overlap must pass half a unit to fail: 300
    // by 0.4 is a shared edge, 300 by 0.6 is covered.
    const auto checkShown = [&](const char* screenName) {
        for (engine::RectTransform* rect : engine.FindObjectsOfType<engine::RectTransform>()) {
            engine::GameObject& o = rect->gameObject();
            const bool control = o.GetComponent<engine::Button>() != nullptr;
            const engine::Text* text = o.GetComponent<engine::Text>();
            if (!control && (text == nullptr || text->text.empty())) {
                continue;
            }
            const engine::Rect r = rect->WorldRect();
            const engine::Rect overlap = r.Intersect(banner);
            EXPECT_FALSE(overlap.width > 0.5f && overlap.height > 0.5f)
                << screenName << ": " << o.name() << " lies under the banner";
        }
    };
    OpenMenus();
    Step();
    Step();
    EXPECT_TRUE(ads.isBannerShowing(AdController::BannerAdTypes::BANNER));
    checkShown("main menu and header");

    for (const bool won : {true, false}) {
        Menus().CleanMenus();
        session.isPlayerWon = won;
        session.gameMode = GameMode::Challenges;
        MenuManager::LoadMenu(won ? MenuState::MatchEndMenu : MenuState::LoseSummaryMenu);
        Run(0.5);
        checkShown(won ? "win panel" : "lose panel");
        // The panel is destroyed before the next pass, or the scan would find the win panel again
        // while checking the lose panel.
        if (engine::GameObject* screen = Menus().currentScreen.Get()) {
            engine::Destroy(*screen);
        }
        Step();
    }
    // Earlier screens may have hidden the banner too, so the count is taken just before GamePlay
    // loads and only the difference of one is checked.
    const int hides = net->bannerHides(AdFormat::Banner);
    MenuManager::LoadMenu(MenuState::GamePlay);
    EXPECT_EQ(net->bannerHides(AdFormat::Banner), hides + 1);
    EXPECT_FALSE(ads.isBannerShowing(AdController::BannerAdTypes::BANNER));
    ResultScreens::Unregister();
}

TEST_F(AdScreensTest, FourOrFiveStarsRateForGoodFewerOnlyClose) {
    AdController& ads = StartAds();
    OpenMenus();
    struct Case {
        int star;
        int lit;
        bool stored;
    };
    // Stars are numbered from 0 in their paths, so star 2 lights three and star 3 lights four. The
    // low rating goes first because it leaves the gate open for the second prompt; a stored rating
    // closes it, and the dialog would not open again.
    for (const Case k : {Case{2, 3, false}, Case{3, 4, true}}) {
        SCOPED_TRACE(k.star);
        ads.PromptRateMenu(false);
        Step();
        RateDialogListener* dialog = Dialog();
        ASSERT_NE(dialog, nullptr) << "asked through the framework's review event";
        EXPECT_EQ(engine::Time::timeScale(), 0) << "the game stands still under it";
        EXPECT_EQ(dialog->title->text, "Enjoying Pitch Duel");
        EXPECT_FALSE(dialog->rateButton->interactable());
        ASSERT_TRUE(Tap(dialog->screen, "Panel/Stars/" + std::to_string(k.star)));
        int lit = 0;
        for (const auto& star : dialog->stars) {
            // A star counts as lit when its red and alpha equal the active colour's; green and
            // blue are not compared.
            lit += star->color.r == dialog->activeStar.r && star->color.a == dialog->activeStar.a;
        }
        EXPECT_EQ(lit, k.lit);
        EXPECT_EQ(Shown(dialog->finalPanel), k.stored);
        ASSERT_TRUE(Tap(dialog->screen, "Panel/RateBtn"));
        Run(0.2);
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_EQ(AdConstants::shouldDisplayRateMenu(), !k.stored);
    }
    // One request over both passes: the three-star answer closed the dialog without asking for a
    // review.
    EXPECT_EQ(ads.iapInstance->reviewsRequested(), 1);
    // Rated: neither the framework's request nor the menus' handler opens it again.
    ads.PromptRateMenu(false);
    Menus().promptReviewDialog();
    Step();
    EXPECT_EQ(Dialog(), nullptr);
}

// The dialog has to come from opening the menus, as nothing here calls PromptRateMenu. Later
// closes it and leaves the gate open, unlike a four-star answer.
TEST_F(AdScreensTest, TheSecondRunOffersTheRatingDialogOnTheMainMenu) {
    StartAds();
    GameConstants::UpdateGameSession();  // the second run: "GameSession" is 2
    OpenMenus();
    Step();
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_TRUE(Tap(Dialog()->screen, "Panel/LaterBtn"));
    Step();
    Step();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_TRUE(AdConstants::shouldDisplayRateMenu()) << "later asks nothing of the save";
}
