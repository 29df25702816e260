// The alert box on a real interface: its buttons pressed through the pointer routing, its ad
// outcomes delivered as the ad framework would, its delays on real time.

#include <string>

#include "WidgetFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/AlertMsg.h"
#include "game/presentation/RoyalCollectingAnimation.h"
#include "game/presentation/RoyalCollectingController.h"
#include "game/state/GameConstants.h"

namespace {

// Checks how an alert box pays ad rewards, shows its toast and answers its buttons. Each test gets
// its alert from Build, which leaves the root of the new screen in screenRef. Rewards are started
// by calling OnCompleteRW directly, while the button test goes through the interface's pointer.
// Results are read back from the coin count, the shared session and the log. These outlive a
// single box, so a test that builds several boxes resets what it compares and destroys the old
// screen before the next turn.
class AlertMsgTest : public WidgetFixture {
protected:
    // A screen (its own canvas) holding the alert with its message, three buttons and a coin
    // burst, built as a template so that the alert wakes with its fields set.
    AlertMsg& Build(bool forVSMode, bool storeShown = true) {
        engine::Prefab screen{
            "AlertScreen", [this, forVSMode, storeShown](engine::GameObject& root) {
                root.AddComponent<engine::Canvas>().sortOrder = 1;
                engine::GameObject& box = Node("Alert", {800, 500}, {560, 290}, &root);
                auto& alert = box.AddComponent<AlertMsg>();
                alert.alertForVSMode = forVSMode;
                alert.showStoreBtn = storeShown;
                alert.alertMsgTxt =
                    &Node("Message", {800, 200}, {}, &box).AddComponent<engine::Text>();
                // The buttons are 200 wide at x 0, 300 and 600, so 100 separates neighbours and a
                // tap on one cannot land on another.
                alert.storeBtn = ButtonNode("Store", {0, 300}, box);
                alert.adBtn = ButtonNode("Watch", {300, 300}, box);
                alert.exitBtn = ButtonNode("Exit", {600, 300}, box);
                // Only a template: the box starts with four children, the message and three
                // buttons, and gains a fifth while a toast is up.
                alert.toast = {"Toast",
                               [](engine::GameObject& t) { engine::RectTransform::Of(t); }};
            }};
        screenRef = engine::Instantiate(screen);
        engine.Step(kFrame);
        return *screenRef->GetComponentInChildren<AlertMsg>();
    }
    engine::GameObject& ButtonNode(const char* name, engine::Vec2 position,
                                   engine::GameObject& box) {
        engine::GameObject& b = Node(name, {200, 100}, position, &box);
        b.AddComponent<engine::Image>();
        b.AddComponent<engine::Button>();
        return b;
    }
    // A coin burst that flies into a header's coin display, as the menus would set them up.
    void AddCoinBurstAndHeader() {
        engine::GameObject& burst = Node("CoinBurst", {10, 10}, {960, 540});
        auto& controller = burst.AddComponent<RoyalCollectingController>();
        controller.itemTemplate = {"Coin", [](engine::GameObject& coin) {
                                       coin.AddComponent<engine::Image>();
                                       coin.AddComponent<RoyalCollectingAnimation>();
                                   }};
        session->coinDisplay = &Node("CoinDisplay", {100, 50}, {1800, 20}).transform();
    }
    // Dereferences without a check, so it is only for objects made by ButtonNode, which always
    // carry a Button.
    static engine::Button& ButtonOf(const engine::Ref<engine::GameObject>& o) {
        return *o->GetComponent<engine::Button>();
    }
    int Coins() const { return GameConstants::GetCoins(); }

    // Root of the screen built last. It turns false once that root is destroyed, which is how the
    // button test tells a closed screen from a hidden box.
    engine::Ref<engine::GameObject> screenRef;
};

TEST_F(AlertMsgTest, RewardPaysAfterTheCoinsHaveFlownWhicheverButtonAskedForIt) {
    struct Case {
        bool forVSMode;
        int reward;
        // The plain box stays up after paying and gets its exit button back; the versus box hides
        // itself and raises rwWatchForVsMode once instead.
        bool boxStaysShown;
    };
    for (const Case c :
         {Case{false, AlertMsg::kReward, true}, Case{true, AlertMsg::kVSModeReward, false}}) {
        SCOPED_TRACE(c.forVSMode ? "versus" : "plain");
        AddCoinBurstAndHeader();
        AlertMsg& alert = Build(c.forVSMode);
        GameConstants::SetCoins(50);
        int searches = 0;
        const auto token = session->rwWatchForVsMode.Add([&searches] { ++searches; });

        // No tap on this box's watch button: the reward lists are shared by every screen.
        alert.OnCompleteRW();
        EXPECT_FALSE(alert.exitBtn->activeSelf());
        EXPECT_FALSE(ButtonOf(alert.adBtn).interactable());
        auto* burst = RoyalCollectingController::_instance();
        ASSERT_NE(burst, nullptr);
        // AddCoinBurstAndHeader never sets itemDisplayer, so this match shows that the burst was
        // pointed at the session's display by the code under test.
        EXPECT_EQ(burst->itemDisplayer, session->coinDisplay);
        EXPECT_EQ(burst->_itemList.size(), 1u) << "the first coin leaves at once";

        // The two runs bracket the delay: 0.05 s before it nothing is paid, and 0.05 s after it
        // the whole reward is there.
        Run(AlertMsg::kCoinDelay - 0.05);
        EXPECT_EQ(Coins(), 50) << "coins are added once they have reached the counter";
        Run(0.1);
        EXPECT_EQ(Coins(), 50 + c.reward);
        EXPECT_EQ(alert.gameObject().activeSelf(), c.boxStaysShown);
        EXPECT_EQ(alert.exitBtn->activeSelf(), c.boxStaysShown);
        EXPECT_EQ(searches, c.forVSMode ? 1 : 0);
        EXPECT_FALSE(ButtonOf(alert.adBtn).interactable()) << "one reward per box";

        // The listener holds a reference to searches, which ends with this loop turn, while the
        // session lives on; left in place, the next raise would write to a dead variable.
        session->rwWatchForVsMode.Remove(token);
        engine::Destroy(*screenRef);
        // The burst stands outside the alert's screen, so it is destroyed separately; otherwise
        // the next turn would have two controllers.
        engine::Destroy(*burst->gameObjectRef());
        engine.Step(kFrame);
    }
}

// No coin burst or header is set up here, so the payment has to work without them.
TEST_F(AlertMsgTest, ABoxHiddenBeforeItsCoinsArriveStillPaysThem) {
    AlertMsg& alert = Build(false);
    GameConstants::SetCoins(0);
    alert.OnCompleteRW();
    alert.OnCompleteRW();  // two ads watched in quick succession pay twice
    Run(0.5);
    alert.gameObject().SetActive(false);
    // No frame runs between hiding and this check, so both pending rewards must be paid by the
    // hiding itself. The two further seconds then show that the delayed payments do not come a
    // second time.
    EXPECT_EQ(Coins(), 2 * AlertMsg::kReward);
    Run(2);
    EXPECT_EQ(Coins(), 2 * AlertMsg::kReward) << "and only once";
    alert.gameObject().SetActive(true);
    EXPECT_TRUE(alert.exitBtn->activeSelf()) << "the box can be closed again";

    // A reward that arrives while the box is hidden is paid at once.
    alert.gameObject().SetActive(false);
    alert.OnCompleteRW();
    EXPECT_EQ(Coins(), 3 * AlertMsg::kReward);
}

TEST_F(AlertMsgTest, OneNoAdToastAtATimeForOneSecondOfRealTime) {
    AlertMsg& alert = Build(false);
    engine::Time::SetTimeScale(0);  // alerts show over paused matches too
    alert.ShowToast();
    const engine::Ref<engine::GameObject> first = alert.toastInstance;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->transform().parent(), &alert.transform());
    Run(0.5);
    alert.ShowToast();
    EXPECT_EQ(alert.toastInstance, first) << "a second toast within the second is not shown";
    EXPECT_EQ(alert.transform().childCount(), 5);
    // This makes 1.05 s since the first toast. Had the second request at 0.5 s restarted the
    // timer, the toast would last until 1.5 s and still be here.
    Run(0.55);
    EXPECT_FALSE(first) << "gone after a second although game time stands still";
    alert.ShowToast();
    EXPECT_TRUE(alert.toastInstance);
    alert.gameObject().SetActive(false);
    engine.Step(kFrame);
    EXPECT_FALSE(alert.toastInstance) << "a hidden box takes its toast with it";
}

TEST_F(AlertMsgTest, ButtonsThroughThePointer) {
    using Pick = engine::Ref<engine::GameObject> AlertMsg::*;
    struct Case {
        const char* name;
        bool forVSMode;
        Pick button;
        bool clickSound;
        int menuRequests;
        MenuState state;
        bool screenClosed;
        bool boxShown;
        bool fromAlert;
    };
    const Case cases[] = {
        {"close", false, &AlertMsg::exitBtn, false, 0, MenuState::MainMenu, false, false, false},
        {"versus close", true, &AlertMsg::exitBtn, true, 1, MenuState::MainMenu, true, false,
         false},
        {"store", false, &AlertMsg::storeBtn, true, 1, MenuState::ShopMenu, true, false, true},
        {"watch", false, &AlertMsg::adBtn, true, 0, MenuState::MainMenu, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session->menuRequests = 0;
        session->currentState = MenuState::MainMenu;
        session->fromAlertMsg = false;
        GameConstants::SetCoins(0);
        AlertMsg& alert = Build(c.forVSMode);
        // A tap may destroy the whole screen, after which the plain reference alert must not be
        // touched. This Ref can still be tested, and the checks below use alert only for the watch
        // button, whose screen stays.
        const engine::Ref<AlertMsg> box = &alert;
        alert.SetAlertMsg("INSUFFICIENT COINS");
        // Cleared after building, so that only sounds caused by the tap are counted.
        log.Clear();

        ASSERT_TRUE(ui->Tap(ButtonOf(alert.*c.button)));
        engine.Step(kFrame);
        EXPECT_EQ(log.Count("sound: button"), c.clickSound ? 1 : 0);
        EXPECT_EQ(session->menuRequests, c.menuRequests);
        EXPECT_EQ(session->currentState, c.state);
        EXPECT_EQ(session->fromAlertMsg, c.fromAlert);
        EXPECT_EQ(!screenRef, c.screenClosed);
        EXPECT_EQ(box && box->gameObject().activeSelf(), c.boxShown);
        if (c.forVSMode) {
            EXPECT_TRUE(log.Contains("sound: music on"));
        }
        if (c.button == &AlertMsg::adBtn) {
            // No ad framework: no video, said in the box itself; nothing is paid.
            EXPECT_EQ(alert.alertMsgTxt->text, AlertMsg::kNoVideoText);
            EXPECT_EQ(Coins(), 0);
        }
        // Cases that closed their screen have nothing left to destroy; the others must clear
        // theirs before the next Build overwrites screenRef.
        if (screenRef) {
            engine::Destroy(*screenRef);
            engine.Step(kFrame);
        }
    }
}

TEST_F(AlertMsgTest, StoreButtonFollowsItsSwitch) {
    // Built with the store switched off, which shows that the field is applied on waking and that
    // SetShopBtns can still override it both ways later.
    AlertMsg& hidden = Build(false, false);
    EXPECT_FALSE(hidden.storeBtn->activeSelf());
    hidden.SetShopBtns(true);
    EXPECT_TRUE(hidden.storeBtn->activeSelf());
    hidden.SetShopBtns(false);
    EXPECT_FALSE(hidden.storeBtn->activeSelf());
}

}  // namespace
