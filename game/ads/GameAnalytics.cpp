/*
 * Turns game moments into named analytics events and passes them to one back end held by the
 * session. The static report methods look up the live instance and do nothing without one. The
 * Send methods choose an event name and a single parameter and meet in Send, where a missing back
 * end drops the event. The back end is stored apart from the component, so UseSdk and Sdk work
 * before any instance is published.
 */
#include "game/ads/GameAnalytics.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/state/GameSession.h"

using engine::Log;

namespace {

struct SdkSlot {
    std::shared_ptr<platform::AnalyticsSdk> sdk;
};

platform::AnalyticsParams One(std::string name, std::string value) {
    platform::AnalyticsParams params;
    params.push_back({std::move(name), std::move(value)});
    return params;
}

}  // namespace

// The table follows the enumerator order, so a new GameState needs its name at the same position
// and the divisor raised with it. The modulo keeps a value outside the enumeration inside the
// table.
const char* GameAnalytics::Name(GameState v) {
    static const char* const names[] = {"started",   "win",   "lose",     "skip",
                                        "completed", "retry", "restarted"};
    return names[static_cast<unsigned>(v) % 7];
}
const char* GameAnalytics::Name(MatchType v) {
    return v == MatchType::knockout_mode ? "knockout_mode" : "vsmatch_mode";
}
const char* GameAnalytics::Name(MenuState v) {
    static const char* const names[] = {
        "main_menu",           "loading_menu",       "vs_mode_menu",
        "vsmode_summary_menu", "settings_menu",      "shop_menu",
        "pause_menu",          "match_end_menu",     "lose_summary_menu",
        "player_profile_menu", "customization_menu", "power_shop_menu",
        "team_selection_menu", "ko_alert_menu",      "ko_menu",
        "ko_summary_menu",     "freetry_card_menu"};
    return names[static_cast<unsigned>(v) % 17];
}
const char* GameAnalytics::Name(CardBuyType v) {
    return v == CardBuyType::coins ? "coins" : "ad";
}
const char* GameAnalytics::Name(State v) {
    static const char* const names[] = {"shown", "closed", "clicked", "successfull", "fail"};
    return names[static_cast<unsigned>(v) % 5];
}

GameAnalytics* GameAnalytics::instance() {
    GameSession* session = GameSession::Find();
    return session != nullptr ? session->Instance<GameAnalytics>() : nullptr;
}

void GameAnalytics::UseSdk(std::shared_ptr<platform::AnalyticsSdk> sdk) {
    GameSession::Current().Own<SdkSlot>().sdk = std::move(sdk);
}

// Lends a raw pointer that the slot still owns. UseSdk may replace the object behind it, so ask
// again for each use instead of keeping it.
platform::AnalyticsSdk* GameAnalytics::Sdk() {
    GameSession* session = GameSession::Find();
    return session != nullptr ? session->Own<SdkSlot>().sdk.get() : nullptr;
}

// The component that publishes first stays and survives scene loads; a refused one removes its
// whole game object.
void GameAnalytics::Awake() {
    if (!GameSession::Current().Publish(*this)) {
        engine::Destroy(gameObject());
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
}

// A standard exception from the back end is logged and stops here, so a failed report does not
// interrupt the game code that made it.
void GameAnalytics::Send(const std::string& name, platform::AnalyticsParams params) {
    platform::AnalyticsSdk* sdk = Sdk();
    if (sdk == nullptr) {
        return;
    }
    try {
        sdk->LogEvent(name, std::move(params));
    } catch (const std::exception& e) {
        Log::Error(std::string("analytics: ") + e.what());
    }
}

void GameAnalytics::SendState(const char* event, State state) {
    Send(event, One("state", Name(state)));
}

// The mode is the event name itself: a win in knockout_mode sends the event knockout_mode with
// state = "win".
void GameAnalytics::SendMathcAnalysis(MatchType matchType, GameState parameter) {
    Send(Name(matchType), One("state", Name(parameter)));
}

// The outcome is the parameter's name and the challenge its value, counted from one: challengeNo 0
// with win sends win = "1".
void GameAnalytics::SendChallengesAnalysis(GameState parameter, int challengeNo) {
    Send("level_analysis", One(Name(parameter), std::to_string(challengeNo + 1)));
}

void GameAnalytics::SendMenusAnalysis(MenuState parameter) {
    Send("menu_flow", One("state", Name(parameter)));
}

// One purchase makes two events. For index 3 bought with coins they carry state =
// "character3_unlocked" and then coins = "character3". The index is sent as it comes, without the
// +1 that challenges get.
void GameAnalytics::SendCharacterAnalysis(int characterIndex, CardBuyType buyType) {
    const std::string character = "character" + std::to_string(characterIndex);
    Send("character_shop", One("state", character + "_unlocked"));
    Send("character_shop", One(Name(buyType), character));
    Log::Debug(std::string("character_shop: buyType: ") + Name(buyType) + " " + character);
}

void GameAnalytics::SendPowerCardAnalysis(const std::string& cardName, CardBuyType buyType) {
    Send("powercard_shop", One(Name(buyType), cardName));
}

void GameAnalytics::SendMatchPowerCardAnalysis(State parameter) {
    SendState("inmatch_powercard", parameter);
}
void GameAnalytics::SendStadiumMenuAnalysis(State parameter) {
    SendState("stadium_selection", parameter);
}
void GameAnalytics::SendFreeCardMenuAnalysis(State parameter) {
    SendState("free_card_menu", parameter);
}
void GameAnalytics::SendDoubleRewardAnalysis(State parameter) {
    SendState("double_reward", parameter);
    Log::Debug(std::string("double_reward: state: ") + Name(parameter));
}
void GameAnalytics::SendShopMenuAnalysis(State parameter) {
    SendState("shop_menu", parameter);
}
void GameAnalytics::SendRewardSlotAnalysis(State parameter) {
    SendState("powercard_reward_slot", parameter);
}

void GameAnalytics::ReportMatch(MatchType type, GameState state) {
    if (GameAnalytics* analytics = instance()) {
        analytics->SendMathcAnalysis(type, state);
    }
}

void GameAnalytics::ReportMenu(MenuState state) {
    if (GameAnalytics* analytics = instance()) {
        analytics->SendMenusAnalysis(state);
    }
}

void GameAnalytics::PowerCardReport(State state) {
    if (GameAnalytics* analytics = instance()) {
        analytics->SendMatchPowerCardAnalysis(state);
    }
}

void GameAnalytics::DoubleRewardReport(State state) {
    if (GameAnalytics* analytics = instance()) {
        analytics->SendDoubleRewardAnalysis(state);
    }
}
