#pragma once
// The game's own analytics events: menus, modes and the match call these, and each builds its
// event and hands it to the run's analytics back end. Reached through the published instance;
// callers skip the report when there is none (the framework may be absent). Enumeration values
// are sent as their names, exactly as they are spelt here.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "platform/analytics/AnalyticsSdk.h"

class GameAnalytics : public engine::Component {
public:
    // The live analytics, or nullptr.
    static GameAnalytics* instance();

    enum class GameState { started, win, lose, skip, completed, retry, restarted };
    enum class MatchType { knockout_mode, vsmatch_mode };
    enum class MenuState {
        main_menu,
        loading_menu,
        vs_mode_menu,
        vsmode_summary_menu,
        settings_menu,
        shop_menu,
        pause_menu,
        match_end_menu,
        lose_summary_menu,
        player_profile_menu,
        customization_menu,
        power_shop_menu,
        team_selection_menu,
        ko_alert_menu,
        ko_menu,
        ko_summary_menu,
        freetry_card_menu
    };
    enum class CardBuyType { coins, ad };
    enum class State { shown, closed, clicked, successfull, fail };

    static const char* Name(GameState v);
    static const char* Name(MatchType v);
    static const char* Name(MenuState v);
    static const char* Name(CardBuyType v);
    static const char* Name(State v);

    // The back end every event of the run goes to (the framework's and the session marks too);
    // null: events are dropped. Owned by the session, so it outlives every scene.
    static void UseSdk(std::shared_ptr<platform::AnalyticsSdk> sdk);
    static platform::AnalyticsSdk* Sdk();

    void SendMathcAnalysis(MatchType matchType, GameState parameter);
    void SendChallengesAnalysis(GameState parameter, int challengeNo);
    void SendMenusAnalysis(MenuState parameter);
    void SendCharacterAnalysis(int characterIndex, CardBuyType buyType);
    void SendPowerCardAnalysis(const std::string& cardName, CardBuyType buyType);
    void SendMatchPowerCardAnalysis(State parameter);
    void SendStadiumMenuAnalysis(State parameter);
    void SendFreeCardMenuAnalysis(State parameter);
    void SendDoubleRewardAnalysis(State parameter);
    void SendShopMenuAnalysis(State parameter);
    void SendRewardSlotAnalysis(State parameter);

    // Report through the instance when there is one.
    static void ReportMatch(MatchType type, GameState state);
    static void ReportMenu(MenuState state);
    static void PowerCardReport(State state);
    static void DoubleRewardReport(State state);

protected:
    void Awake() override;

private:
    void Send(const std::string& name, platform::AnalyticsParams params);
    void SendState(const char* event, State state);
};
