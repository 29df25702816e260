// The device profile and the remote settings on the real engine: the built-in settings from
// data/, documents served by a loopback server, the cache in an in-memory save.

#include <gtest/gtest.h>

#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/ads/DeviceSettingsManager.h"
#include "game/ads/GameAnalytics.h"
#include "game/ads/VantorAnalysisManager.h"
#include "game/ads/VantorSessionTimeManager.h"
#include "game/state/GameConstants.h"
#include "tests/game/ads/AdFixture.h"
#include "tests/game/ads/RecordingAnalytics.h"
#include "tests/platform/remote/LoopbackServer.h"

using platform::DeviceFacts;

namespace {

// Builds device facts and settings documents, passes them through DeviceSettingsManager and
// VantorAnalysisManager, and compares the resulting ad switches and analytics events with expected
// text. A settings test makes a device, gives it a document directly or through a fetch, calls
// ApplyDeviceSettings and reads the switches back from AdConstants. Those switches outlive the
// device object, so the loops reset them for each case and then destroy the device and step a
// frame. The analytics tests put a recording back end behind GameAnalytics and read the events it
// kept.
DeviceFacts Phone(const char* os, int ram, int gfx, float battery) {
    DeviceFacts f;
    f.operatingSystem = os;
    f.systemMemoryMB = ram;
    f.graphicsMemoryMB = gfx;
    // A fraction of a full charge, whereas the rules give their battery threshold in percent: .15f
    // is under a threshold of 20 and .25f is over it. A value of -1 stands for unknown.
    f.batteryLevel = battery;
    return f;
}

class RemoteSettings : public AdFixture {
protected:
    // Makes a device that has the built-in settings as its template and the given facts in place
    // of the real machine's. A test that wants other settings writes them to deviceSettingsJson
    // before ApplyDeviceSettings; left alone, the built-in ones apply.
    DeviceSettingsManager& Device(const DeviceFacts& facts) {
        engine::GameObject& holder = engine.CreateObject("Framework");
        DeviceSettingsManager& device = holder.AddComponent<DeviceSettingsManager>();
        std::string error;
        device.hasTemplate = DeviceSettingsManager::LoadBuiltIn(device.templateSettings,
                                                                device.templateLowEnd, error);
        EXPECT_TRUE(device.hasTemplate) << error;
        // Captured by value, because callers pass a temporary from Phone that is gone by the time
        // the facts are asked for.
        device.facts = [facts] { return facts; };
        return device;
    }
    // The manager beside the device profile, fetching from url; stepped until it is ready.
    VantorAnalysisManager& Fetch(DeviceSettingsManager& device, const std::string& url) {
        VantorAnalysisManager& m = device.gameObject().AddComponent<VantorAnalysisManager>(true);
        platform::RemoteConfigService::Settings s;
        s.url = url;
        // Short limits keep the failure cases quick: a fetch gives up after one second at most,
        // well within the wait loop below.
        s.connectTimeoutMs = 500;
        s.totalTimeoutMs = 1000;
        m.SetRemoteService(std::make_unique<platform::RemoteConfigService>(
            std::make_unique<platform::CurlHttpClient>(), s));
        // The loop below ends on this count, so ready must be 0 on entry. A test that fetches more
        // than once sets it back first, or the loop would take no step at all and the manager
        // would be read before it had finished.
        m.OnRemoteConfigInitialized.Add([this] { ++ready; });
        // The request takes real time while Step moves only virtual time, hence the sleep of a
        // millisecond per frame. 2000 rounds wait at least two seconds, twice the total timeout,
        // so a failing fetch also gets to report before the loop gives up.
        for (int i = 0; i < 2000 && ready == 0; ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(ready, 1);
        return m;
    }
    // The switches as one line, in the order of the settings record.
    static std::string Switches() {
        const AdConstants& c = AdConstants::Get();
        // Each switch prints as 0 or 1, so the first two characters give the device class, and
        // tests that care only about that compare substr(0, 2). The ad delay comes last, as a
        // number.
        return engine::Str(c.isLowEndDevice, c.limitAds, " ", c.showBannerAd,
                           c.showAdaptiveBannerAd, c.showNativeBannerAd, c.showStaticAd,
                           c.showInterstitialAd, c.showRewardedAd, c.showRewardedInterstitialAd,
                           c.showMediationAppOpen, c.showAppOpenManagerAd, " ", c.adDelay);
    }
    int ready = 0;
};

// A document of one Android rule over the built-in switch sets.
std::string OneRule(const char* os, int ram, int gfx, int battery, const char* lowRam,
                    const char* lowGfx, const char* lowBattery) {
    // Starts from the complete built-in settings because a document with a missing or extra field
    // is refused. Only the Android rules are replaced, so a test's outcome depends on the one rule
    // it passes in.
    DeviceSettings s;
    std::string error;
    LowEndDevicesRoot lowEnd;
    EXPECT_TRUE(DeviceSettingsManager::LoadBuiltIn(s, lowEnd, error));
    nlohmann::json doc = nlohmann::json::parse(s.ToJson());
    // The battery argument goes into the outer threshold_BatteryLevel, while the one inside
    // deviceHardware stays 0. A memory threshold of 0 is a way to keep that check from firing, as
    // memory above 0 does not cross it.
    doc["androidSettings"] =
        nlohmann::json::array({{{"os", os},
                                {"deviceHardware",
                                 {{"threshold_SystemMemory", ram},
                                  {"onLowMemorySettings", nlohmann::json::parse(lowRam)},
                                  {"threshold_GraphicsMemory", gfx},
                                  {"onlowGraphicsMemorySettings", nlohmann::json::parse(lowGfx)},
                                  {"threshold_BatteryLevel", 0},
                                  {"onLowBatterySettings", nlohmann::json::parse(lowBattery)}}},
                                {"threshold_BatteryLevel", battery}}});
    return doc.dump();
}

// A merge patch goes into nested objects and leaves their other keys alone, so one switch can be
// changed by naming its path. It replaces arrays whole, which is why tests that alter a single
// Android rule edit the parsed document instead.
std::string Patch(const std::string& doc, const nlohmann::json& patch) {
    nlohmann::json j = nlohmann::json::parse(doc);
    j.merge_patch(patch);
    return j.dump();
}

// The four combinations of the two flags that a crossed threshold can set. Giving the thresholds
// of a rule different ones shows in the result which of them fired.
constexpr const char* kLowEnd = R"({"lowEndDevice": true, "limitAds": false})";
constexpr const char* kLimit = R"({"lowEndDevice": false, "limitAds": true})";
constexpr const char* kBoth = R"({"lowEndDevice": true, "limitAds": true})";
constexpr const char* kNone = R"({"lowEndDevice": false, "limitAds": false})";

}  // namespace

// Switches: low-end, limit | banner adaptive native static interstitial rewarded rewarded-
// interstitial mediation-app-open app-open | ad delay.
TEST_F(RemoteSettings, EachDeviceClassWritesItsSwitches) {
    struct Case {
        const char* what;
        DeviceFacts facts;
        const char* switches;
    };
    // To read a row, take "01 101111110 1": not low-end but limited, with the second switch,
    // adaptive banner, and the ninth, app-open, off, and a delay of 1. In "11 100001000 45" only
    // the banner and rewarded ads stay on, and the delay is 45.
    const Case cases[] = {
        {"a flagship phone: the all-devices values",
         Phone("Android OS 12 / API-31", 8192, 2048, .9f), "00 111111111 1"},
        {"a desktop on mains, graphics memory unknown",
         Phone("Linux 6.1.0 x86_64", 16000, DeviceFacts::kUnknown, 1), "00 111111111 1"},
        {"an old low-memory phone: low-end and limited, the limit values",
         Phone("Android OS 8.1 / API-27", 1024, 128, .8f), "11 100001000 45"},
        {"a low battery only: limited, the all-devices values win but for adaptive and app-open",
         Phone("Android OS 12 / API-31", 6144, 1024, .08f), "01 101111110 1"},
        {"a low-memory phone of an OS without a rule: the any-OS rule",
         Phone("Android OS 13", 1500, 1024, .9f), "11 100001000 45"},
        {"an unknown battery counts as low", Phone("Android OS 12", 8192, 2048, -1),
         "01 101111110 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the defaults, so that a switch this case fails to write cannot pass on the value
        // the previous case left.
        AdConstants::Get() = AdConstants{};
        DeviceSettingsManager& device = Device(c.facts);
        device.ApplyDeviceSettings();
        EXPECT_EQ(Switches(), c.switches);
        // The device goes before the next one is made, so two of them do not exist side by side.
        // The frame lets the destruction take effect.
        engine::Destroy(device.gameObject());
        Step();
    }
}

TEST_F(RemoteSettings, TheRulesEdgeCases) {
    struct Case {
        const char* what;
        DeviceFacts facts;
        std::string document;
        const char* log;    // a line the classification writes
        const char* state;  // low-end, limit
    };
    // The first two rows sit on either side of the limit: with a threshold of 3000, 3000 MB is low
    // and 3001 MB is not. The two battery rows do the same around 20 percent. Memory and battery
    // values that a row is not about are set far from their thresholds.
    const Case cases[] = {
        {"memory at the threshold counts as low", Phone("Android OS 10", 3000, 4000, 1),
         OneRule("Android_10", 3000, 0, 0, kLowEnd, kNone, kNone), "Android OS 10 Has low Ram",
         "10"},
        {"a rule not crossed still detects, fires nothing", Phone("Android OS 10", 3001, 4000, 1),
         OneRule("Android_10", 3000, 0, 0, kBoth, kBoth, kBoth), "Android OS 10 Detected", "00"},
        {"battery 0.15 under 20", Phone("Android OS 10", 9000, 4000, .15f),
         OneRule("Android_10", 0, 0, 20, kNone, kNone, kLimit), "Has low Battery", "01"},
        {"battery 0.25 over 20", Phone("Android OS 10", 9000, 4000, .25f),
         OneRule("Android_10", 0, 0, 20, kNone, kNone, kLimit), "Android OS 10 Detected", "00"},
        {"an any-OS rule is not matched by name", Phone("Android OS 10", 100, 100, 1),
         OneRule("Any", 200, 0, 0, kBoth, kNone, kNone), "Any Has low Ram", "11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdConstants::Get() = AdConstants{};
        engine::LogCapture log;
        DeviceSettingsManager& device = Device(c.facts);
        // Takes the place of the built-in template that Device loaded, so the rule under test is
        // the one that decides.
        device.deviceSettingsJson = c.document;
        device.ApplyDeviceSettings();
        EXPECT_TRUE(log.Contains(c.log));
        // A rule matched by its OS name logs "Detected" once, whether or not a threshold is
        // crossed; the any-OS rule does not log it. The expected count is taken from the case's
        // description, so rewording "any-OS" there changes what is checked.
        EXPECT_EQ(log.Count("Detected"),
                  std::string(c.what).find("any-OS") == std::string::npos ? 1 : 0);
        EXPECT_EQ(Switches().substr(0, 2), c.state);
        engine::Destroy(device.gameObject());
        Step();
    }
}

TEST_F(RemoteSettings, AProfileThatSwitchesAnAdOffStopsItAndLeavesTheOthers) {
    struct Case {
        const char* profile;
        int interstitials;  // shown when asked for once
    };
    for (const Case& c : {Case{"flagship-phone.json", 1}, Case{"low-end-phone.json", 0}}) {
        SCOPED_TRACE(c.profile);
        AdConstants::Get() = AdConstants{};
        DeviceFacts facts;
        std::string error;
        ASSERT_TRUE(
            DeviceFacts::LoadProfile(engine::Paths::Content("profiles") / c.profile, facts, error))
            << error;
        // Puts the device profile on the controller's own object before StartAdController runs.
        // The test does not call ApplyDeviceSettings itself, so the switches have to take effect
        // as part of the controller's start.
        AdController& ads = Start([&](AdController& a) {
            DeviceSettingsManager& device = a.gameObject().AddComponent<DeviceSettingsManager>();
            device.hasTemplate = DeviceSettingsManager::LoadBuiltIn(device.templateSettings,
                                                                    device.templateLowEnd, error);
            device.facts = [facts] { return facts; };
        });
        Run(60);  // past the longest ad delay a profile sets
        ads.ShowAd(AdController::AdType::INTERSTITIAL);
        Step(2);
        // Each Start makes a new scripted network, so the counts begin at 0 for each profile.
        EXPECT_EQ(net->shows(platform::AdFormat::Interstitial), c.interstitials);
        ads.ShowRewardedAd();
        Step(2);
        EXPECT_EQ(net->shows(platform::AdFormat::Rewarded), 1) << "rewarded ads stay on";
        // The controller owns the network that net points to, so net must not be used after this
        // until the next Start sets it again.
        engine::Destroy(ads.gameObject());
        Step();
    }
}

// The two app-open switches come under the names the settings were first written with
// (ApplovinAppOpenAd, AdmobAppOpenAd) or under the ones stored documents of this game use
// (MediationAppOpenAd, AppOpenManagerAd); a document that gives both must not contradict itself.
TEST_F(RemoteSettings, TheAppOpenSwitchesAreReadUnderEitherName) {
    const std::string base = OneRule("Android_10", 0, 0, 0, kNone, kNone, kNone);
    // The limit record's two app-open switches, under the given names.
    const auto doc = [&](const nlohmann::json& appOpen) {
        // Removes all four spellings before adding the given ones, so a case holds exactly the
        // names it lists, whatever the built-in record uses.
        auto j = nlohmann::json::parse(base);
        for (const char* key :
             {"ApplovinAppOpenAd", "AdmobAppOpenAd", "MediationAppOpenAd", "AppOpenManagerAd"}) {
            j["limitadsettings"].erase(key);
        }
        j["limitadsettings"].update(appOpen);
        return j.dump();
    };
    struct Case {
        const char* what;
        std::string document;
        bool ok;
        bool mediation, manager;
    };
    // The two switches are resolved separately, which is why one may come under its first name and
    // the other under its stored name. A switch given twice is accepted only if both values agree,
    // and one given under neither name fails the whole document. In rows that must fail, the last
    // two values are not checked.
    const Case cases[] = {
        {"the first names", doc({{"ApplovinAppOpenAd", true}, {"AdmobAppOpenAd", false}}), true,
         true, false},
        {"the stored names", doc({{"MediationAppOpenAd", false}, {"AppOpenManagerAd", true}}), true,
         false, true},
        {"one of each", doc({{"ApplovinAppOpenAd", false}, {"AppOpenManagerAd", true}}), true,
         false, true},
        {"both names agreeing",
         doc({{"ApplovinAppOpenAd", true},
              {"MediationAppOpenAd", true},
              {"AdmobAppOpenAd", true},
              {"AppOpenManagerAd", true}}),
         true, true, true},
        {"both names contradicting",
         doc({{"ApplovinAppOpenAd", true},
              {"MediationAppOpenAd", false},
              {"AdmobAppOpenAd", true}}),
         false, false, false},
        {"neither name", doc({{"AdmobAppOpenAd", true}}), false, false, false},
        {"a wrong type under the first name",
         doc({{"ApplovinAppOpenAd", "yes"}, {"AdmobAppOpenAd", true}}), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceSettings s;
        std::string error;
        ASSERT_EQ(DeviceSettings::Parse(c.document, "remote", s, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(s.limitadsettings.MediationAppOpenAd, c.mediation);
            EXPECT_EQ(s.limitadsettings.AppOpenManagerAd, c.manager);
        } else {
            // The message has to name the source passed to Parse and the record at fault, so that
            // a log line tells where to look.
            EXPECT_NE(error.find("remote: limitadsettings."), std::string::npos) << error;
        }
    }
    // Applied on a limited device (a low battery), the first names reach the ad switches.
    AdConstants::Get() = AdConstants{};
    engine::LogCapture log;
    // A charge of .1f is 10 percent, under the rule's 20, so kLimit applies and the limit record
    // decides the app-open switch. The built-in record leaves that switch off on a device limited
    // only by its battery, so finding it on below proves that AdmobAppOpenAd was read.
    DeviceSettingsManager& device = Device(Phone("Android OS 10", 9000, 4000, .1f));
    device.deviceSettingsJson =
        Patch(OneRule("Android_10", 0, 0, 20, kNone, kNone, kLimit),
              {{"limitadsettings", {{"ApplovinAppOpenAd", true}, {"AdmobAppOpenAd", true}}}});
    device.ApplyDeviceSettings();
    // A refused document would log an error and fall back to the built-in settings, so this tells
    // a real application from a fallback.
    EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 0);
    EXPECT_TRUE(AdConstants::Get().limitAds);
    EXPECT_TRUE(AdConstants::Get().showAppOpenManagerAd);
}

TEST_F(RemoteSettings, ABrokenDocumentFallsBackWithOneRedLineAndNoHalfWrittenSwitches) {
    const std::string good = OneRule("Android_10", 3000, 0, 0, kBoth, kNone, kNone);
    // The brackets balance, so this is legal JSON nested a hundred arrays deep and not a text that
    // was cut short.
    std::string deep = "{\"platform\": 0, \"x\": ";
    deep += std::string(100, '[') + std::string(100, ']') + "}";
    // Most entries are a valid document with a single fault, so that one check has to catch it.
    // The entry of spaces is one byte over the size limit. The last entry passes its length to
    // std::string, because without it the text would end at the NUL and nothing would be appended.
    const std::string cases[] = {
        "not json",
        "[]",
        deep,
        std::string(DeviceSettings::kMaxBytes + 1, ' '),
        "{\"platform\": \"Windows\"}",
        // a wrong type, a missing field, an extra field, out of range, invalid UTF-8
        Patch(good, {{"allDevicesSettings", {{"banner", "yes"}}}}),
        [&] {
            auto j = nlohmann::json::parse(good);
            j["limitadsettings"].erase("AdDelay");
            return j.dump();
        }(),
        Patch(good, {{"surprise", 1}}),
        Patch(good, {{"allDevicesSettings", {{"AdDelay", 1e12}}}}),
        [&] {
            auto j = nlohmann::json::parse(good);
            j["androidSettings"][0]["os"] = 99;
            return j.dump();
        }(),
        [&] {
            auto j = nlohmann::json::parse(good);
            j["androidSettings"] = nlohmann::json::array();
            // Forty copies of a rule that is valid on its own, so what gets the document refused
            // is the number of rules.
            for (int i = 0; i < 40; ++i) {
                j["androidSettings"].push_back(nlohmann::json::parse(good)["androidSettings"][0]);
            }
            return j.dump();
        }(),
        "{\"platform\": \"\xc3\x28\"}",
        // A good document and then a NUL and more: the parser stopped at the NUL.
        good + std::string("\0{{{", 4),
    };
    // What the built-in settings give this device: the reference.
    const DeviceFacts facts = Phone("Android OS 10", 1000, 100, 1);
    // The expected switches come from a run without a document instead of a literal, so a change
    // to the built-in data does not break this test.
    AdConstants::Get() = AdConstants{};
    Device(facts).ApplyDeviceSettings();
    const std::string builtIn = Switches();
    for (const std::string& doc : cases) {
        SCOPED_TRACE(doc.substr(0, 60));
        AdConstants::Get() = AdConstants{};
        engine::LogCapture log;
        DeviceSettingsManager& device = Device(facts);
        device.deviceSettingsJson = doc;
        device.ApplyDeviceSettings();
        // One error line for each document, however many faults it has. Since the switches were
        // reset just before, any value written from the bad document ahead of the refusal would
        // show as a difference from the reference below.
        EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("<color=red>"));
        EXPECT_EQ(Switches(), builtIn);
        engine::Destroy(device.gameObject());
        Step();
    }
}

TEST_F(RemoteSettings, FetchedSettingsAreAppliedCachedAndUsedWhenTheNextFetchFails) {
    if (!LoopbackServer::Reachable()) {
        GTEST_SKIP() << LoopbackServer::kUnreachable;
    }
    // Each value of the outer object is itself JSON kept as a string, so the settings are parsed a
    // second time after the outer document. This is how a fetched document can be sound outside
    // and broken inside, as one of the failures below is.
    const std::string doc =
        nlohmann::json{{"Device_Settings", OneRule("Android_10", 3000, 0, 0, kBoth, kNone, kNone)},
                       {"LowEndDevices", R"({"Devices": ["Phone X"]})"}}
            .dump();
    // 2500 MB is under the served rule's 3000, so that document gives "11", while the built-in
    // settings give this same phone "00". The first two switches therefore tell which settings
    // were applied.
    const DeviceFacts facts = Phone("Android OS 10", 2500, 4000, 1);
    {
        // The server lives only inside this block, so the fetches further down cannot be answered
        // by it.
        LoopbackServer server([&](const LoopbackServer::Request&) {
            return LoopbackServer::Answer{200, doc};
        });
        DeviceSettingsManager& device = Device(facts);
        VantorAnalysisManager& m = Fetch(device, server.Url());
        EXPECT_EQ(m.settingsSource(), "fetched");
        device.ApplyDeviceSettings();
        EXPECT_EQ(Switches().substr(0, 2), "11");
        // The cache holds the whole outer document exactly as received, and the failure cases
        // below depend on finding it there.
        EXPECT_EQ(GameConstants::GetRemoteSettingsCache(), doc);
        engine::Destroy(device.gameObject());
        Step();
    }
    struct Case {
        const char* what;
        LoopbackServer::Answer answer;
    };
    // Each case fails at a different stage: the first has a good body but an error status, the
    // second arrives intact but its inner settings are refused, and the third is the good document
    // with the connection closed partway.
    const Case failures[] = {
        {"a 500", {500, doc}},
        {"a broken document", {200, R"({"Device_Settings": "{\"platform\": 7}"})"}},
        {"a cut body", {200, doc, LoopbackServer::Fault::CloseMidBody}},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.what);
        AdConstants::Get() = AdConstants{};
        ready = 0;
        engine::LogCapture log;
        LoopbackServer server([&](const LoopbackServer::Request&) { return c.answer; });
        DeviceSettingsManager& device = Device(facts);
        VantorAnalysisManager& m = Fetch(device, server.Url());
        EXPECT_EQ(m.settingsSource(), "cached");
        // Falling back to the cache is reported once, as a warning; the red error line is for a
        // document that was refused when applied.
        EXPECT_EQ(log.CountAt(engine::LogLevel::Warning), 1);
        device.ApplyDeviceSettings();
        EXPECT_EQ(Switches().substr(0, 2), "11") << "the kept document still rules";
        // Comparing the cache after each failure shows that a document is stored only once it has
        // been accepted. Otherwise the second case would replace the good copy and the third would
        // have nothing to fall back on.
        EXPECT_EQ(GameConstants::GetRemoteSettingsCache(), doc) << "a bad one is not kept";
        engine::Destroy(device.gameObject());
        Step();
    }
    // Without a cache: the built-in settings.
    GameConstants::SetRemoteSettingsCache("");
    AdConstants::Get() = AdConstants{};
    ready = 0;
    DeviceSettingsManager& device = Device(facts);
    EXPECT_EQ(Fetch(device, "").settingsSource(), "built-in");
    device.ApplyDeviceSettings();
    // The same phone that was "11" under the fetched and the cached rule is "00" here, so neither
    // of them is still in effect.
    EXPECT_EQ(Switches().substr(0, 2), "00");
}

TEST_F(RemoteSettings, AKeyThatIsPartOfAnEntryNameUpdatesIt) {
    DeviceSettingsManager& device = Device(Phone("Android OS 10", 2500, 4000, 1));
    VantorAnalysisManager& m = device.gameObject().AddComponent<VantorAnalysisManager>(true);
    // Turned off before the first frame, so no fetch runs and the call below is the only source of
    // data.
    m.fetchOnStart = false;
    Step();
    const std::string settings = OneRule("Android_10", 3000, 0, 0, kBoth, kNone, kNone);
    // The key "Device" is only a part of the entry name "Device_Settings", yet it updates that
    // entry. The text has to reach both the entry's own default and the device profile on the same
    // object, which ApplyDeviceSettings reads.
    m.OnRemoteDataFetched({{"Device", {settings}}});
    EXPECT_EQ(device.deviceSettingsJson, settings);
    EXPECT_EQ(m.Entry("Device_Settings")->DefaultValue_Json, settings);
}

// ---------------------------------------------------------------- analytics

TEST_F(RemoteSettings, EveryGameEventIsSentAsSpelt) {
    // The test keeps its own share of the back end, so it can read the events after handing it
    // over.
    auto sdk = std::make_shared<RecordingAnalytics>();
    GameAnalytics::UseSdk(sdk);
    GameAnalytics& a = engine.CreateObject("GameAnalytics").AddComponent<GameAnalytics>();
    using G = GameAnalytics;
    a.SendMathcAnalysis(G::MatchType::knockout_mode, G::GameState::restarted);
    a.SendMathcAnalysis(G::MatchType::vsmatch_mode, G::GameState::started);
    // The level is sent one higher than it is passed: 4 becomes "win=5". The character number
    // further down goes out unchanged.
    a.SendChallengesAnalysis(G::GameState::win, 4);
    a.SendMenusAnalysis(G::MenuState::freetry_card_menu);
    a.SendMenusAnalysis(G::MenuState::main_menu);
    // One call, two events: the unlock as "state=character3_unlocked", then the way it was bought
    // as "ad=character3". That is why 13 calls give 14 expected lines.
    a.SendCharacterAnalysis(3, G::CardBuyType::ad);
    a.SendPowerCardAnalysis("Magnet", G::CardBuyType::coins);
    a.SendMatchPowerCardAnalysis(G::State::successfull);
    a.SendStadiumMenuAnalysis(G::State::closed);
    a.SendFreeCardMenuAnalysis(G::State::clicked);
    a.SendDoubleRewardAnalysis(G::State::shown);
    a.SendShopMenuAnalysis(G::State::fail);
    a.SendRewardSlotAnalysis(G::State::successfull);
    const std::vector<std::string> expected = {
        "knockout_mode state=restarted",
        "vsmatch_mode state=started",
        "level_analysis win=5",
        "menu_flow state=freetry_card_menu",
        "menu_flow state=main_menu",
        "character_shop state=character3_unlocked",
        "character_shop ad=character3",
        "powercard_shop coins=Magnet",
        "inmatch_powercard state=successfull",
        "stadium_selection state=closed",
        "free_card_menu state=clicked",
        "double_reward state=shown",
        "shop_menu state=fail",
        "powercard_reward_slot state=successfull",
    };
    // Compares the full list, so an extra, missing or reordered event fails as well as a misspelt
    // one. The odd spellings, such as "successfull", are part of what is sent.
    EXPECT_EQ(sdk->Lines(), expected);
}

TEST_F(RemoteSettings, FrameworkAdEventsFollowTheAnalyticsType) {
    auto sdk = std::make_shared<RecordingAnalytics>();
    GameAnalytics::UseSdk(sdk);
    VantorAnalysisManager& m =
        engine.CreateObject("Analytics").AddComponent<VantorAnalysisManager>(true);
    m.fetchOnStart = false;
    Step();
    m.AdAnalysis(AdController::BannerAdTypes::ADAPTIVE);
    m.AdAnalysis(AdController::AdType::REWARDED_INTERSTITIAL);
    m.AdAnalysis(AdController::AdType::NO_AD);
    // With this type the ad's name moves from the event name to a parameter: the event is
    // "Ads_Analysis", with a parameter called "0.1" whose value is "ad_app_open".
    m.analyticsType = VantorAnalysisManager::AnalyticsType::ENGINE;
    m.AdAnalysis(AdController::AdType::OPEN_AD);
    EXPECT_EQ(sdk->Lines(),
              (std::vector<std::string>{"ad_adaptive_banner", "ad_rewarded_interstitial",
                                        "ad_no_reward", "Ads_Analysis 0.1=ad_app_open"}));
    // Emptied so that the check below sees only what is sent under NONE. The back end stays
    // connected, so the silence comes from the type, and each of the two calls logs its own line.
    sdk->events.clear();
    engine::LogCapture log;
    m.analyticsType = VantorAnalysisManager::AnalyticsType::NONE;
    m.AdAnalysis(AdController::AdType::STATIC);
    m.PaidAdAnalytics("Interstitial", {});
    EXPECT_TRUE(sdk->events.empty());
    EXPECT_EQ(log.Count("No analytics sent"), 2);
}

TEST_F(RemoteSettings, SixtyMinutesSendElevenSessionMarksOnce) {
    auto sdk = std::make_shared<RecordingAnalytics>();
    GameAnalytics::UseSdk(sdk);
    engine.CreateObject("Session").AddComponent<VantorSessionTimeManager>();
    // An hour of virtual time with five seconds to spare, so a mark due right at the end is not
    // missed through frame rounding.
    Run(60 * 60 + 5);
    const std::vector<std::string> lines = sdk->Lines();
    // Asserted before the list is indexed, so a short list ends the test here. The exact count
    // also shows that no mark is repeated in the frames after it was reached.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines.front(), "Session_2_Minutes");
    EXPECT_EQ(lines[1], "Session_5_Minutes");
    EXPECT_EQ(lines.back(), "Session_50_Plus");
}
