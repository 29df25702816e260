/*
 * Turns the two settings documents, the device rules with their ad switches and the list of
 * low-end models, from JSON text into records and back. Both Parse methods first pass the text
 * through Prepare, which checks size, nesting and syntax, and then read the fields through a
 * DataReader that collects failures. The OS and platform fields are the exception: Enum reads them
 * from the raw JSON and writes its own error text. Results are built in a local record and moved
 * to the caller's only when everything has passed. The ToJson methods write documents in the form
 * that Parse reads.
 */
#include "game/ads/DeviceSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/DataReader.h"
#include "platform/remote/RemoteConfigService.h"

using engine::DataReader;
using engine::Need;
using json = nlohmann::json;

namespace {

constexpr int kMaxMegabytes = 1 << 24;  // 16 TB: past any real device
constexpr int kMaxDelay = 24 * 3600;

const char* const kPlatforms[] = {"Android", "Ios"};
// The position in each list is the value of the matching enumeration, since Enum returns the index
// and the callers cast it. Android_10 is at index 9 and so is AndroidOS::Android_10; a new version
// has to go into both at the same place.
const char* const kAndroid[] = {"Any",         "Android_5_0", "Android_5_1", "Android_6_0",
                                "Android_7_0", "Android_7_1", "Android_8_0", "Android_8_1",
                                "Android_9_0", "Android_10",  "Android_11",  "Android_12"};
const char* const kIos[] = {"Any", "IOS_11", "IOS_12", "IOS_13", "IOS_14", "IOS_15", "IOS_16"};

// An enumeration field given by name or by number.
template <std::size_t N>
bool Enum(const json& node, const char* key, const char* const (&names)[N], int& out,
          const std::string& path, std::string& error) {
    const auto it = node.find(key);
    const std::string where = path + key;
    if (it == node.end()) {
        error = where + ": missing";
        return false;
    }
    // Only a whole number is taken: 3 is accepted, but 3.0 is a floating-point value in the parsed
    // JSON and falls through to the error. The range check comes before the narrowing to int, so a
    // huge number can't wrap round into a valid index.
    if (it->is_number_integer()) {
        const auto v = it->get<long long>();
        if (v >= 0 && v < static_cast<long long>(N)) {
            out = static_cast<int>(v);
            return true;
        }
    } else if (it->is_string()) {
        // Names must match exactly, including case: "android_10" is refused. out is written only
        // on a match.
        for (std::size_t i = 0; i < N; ++i) {
            if (it->get<std::string>() == names[i]) {
                out = static_cast<int>(i);
                return true;
            }
        }
    }
    // For the Android list, which has 12 names, this reads "expected one of Any .. Android_12 or 0
    // .. 11".
    error = where + ": expected one of " + names[0] + " .. " + names[N - 1] + " or 0 .. " +
            std::to_string(N - 1);
    return false;
}

// An app-open switch that two spellings of the document name: the one the rules were written
// with first and the one this game stored from the start. Either may come; both only if they
// agree, because a document that says on and off for one switch cannot be trusted for the rest.
void ReadAppOpenSwitch(const DataReader& r, const char* first, const char* second, bool& out) {
    const bool hasFirst = r.Has(first);
    const bool hasSecond = r.Has(second);
    if (!hasFirst && !hasSecond) {
        r.Fail(first, std::string("missing (or ") + second + ")");
        return;
    }
    bool a = out;
    bool b = out;
    r.Bool(first, a);
    r.Bool(second, b);
    // The values are compared only when both spellings are present; with just one there is nothing
    // to disagree with, and that one decides. On a disagreement out keeps the value it had.
    if (hasFirst && hasSecond && a != b) {
        r.Fail(first, std::string("disagrees with ") + second);
        return;
    }
    out = hasFirst ? a : b;
}

void ReadSwitches(const DataReader& r, AdsControl& c) {
    // There are 14 names for the 12 fields of AdsControl, because each of the two app-open
    // switches has two spellings. A new switch needs its name here as well as a read below, or
    // documents that contain it are refused.
    r.Only({"AdDelay", "firstAppOpenAdSession", "showAppOpenAfterEveryAd", "banner",
            "adaptiveBanner", "native", "staticAd", "interstitialAd", "RewardedAd",
            "RewardedInterstitialAd", "ApplovinAppOpenAd", "AdmobAppOpenAd", "MediationAppOpenAd",
            "AppOpenManagerAd"});
    r.Int("AdDelay", c.AdDelay, 0, kMaxDelay, Need::Required);
    r.Int("firstAppOpenAdSession", c.firstAppOpenAdSession, 0, 1000000, Need::Required);
    r.Bool("showAppOpenAfterEveryAd", c.showAppOpenAfterEveryAd, Need::Required);
    r.Bool("banner", c.banner, Need::Required);
    r.Bool("adaptiveBanner", c.adaptiveBanner, Need::Required);
    r.Bool("native", c.native, Need::Required);
    r.Bool("staticAd", c.staticAd, Need::Required);
    r.Bool("interstitialAd", c.interstitialAd, Need::Required);
    r.Bool("RewardedAd", c.RewardedAd, Need::Required);
    r.Bool("RewardedInterstitialAd", c.RewardedInterstitialAd, Need::Required);
    ReadAppOpenSwitch(r, "ApplovinAppOpenAd", "MediationAppOpenAd", c.MediationAppOpenAd);
    ReadAppOpenSwitch(r, "AdmobAppOpenAd", "AppOpenManagerAd", c.AppOpenManagerAd);
}

void ReadOutcome(const DataReader& r, DeviceLowMemorySettings& s) {
    r.Only({"lowEndDevice", "limitAds"});
    r.Bool("lowEndDevice", s.lowEndDevice, Need::Required);
    r.Bool("limitAds", s.limitAds, Need::Required);
}

void ReadHardware(const DataReader& r, DeviceHardwareSettings& h) {
    // The same strictness applies inside each rule: all six fields are required, memory thresholds
    // may run from 0 to kMaxMegabytes, and the battery threshold is a percentage from 0 to 100.
    r.Only({"threshold_SystemMemory", "onLowMemorySettings", "threshold_GraphicsMemory",
            "onlowGraphicsMemorySettings", "threshold_BatteryLevel", "onLowBatterySettings"});
    r.Int("threshold_SystemMemory", h.threshold_SystemMemory, 0, kMaxMegabytes, Need::Required);
    ReadOutcome(r.Object("onLowMemorySettings", Need::Required), h.onLowMemorySettings);
    r.Int("threshold_GraphicsMemory", h.threshold_GraphicsMemory, 0, kMaxMegabytes, Need::Required);
    ReadOutcome(r.Object("onlowGraphicsMemorySettings", Need::Required),
                h.onlowGraphicsMemorySettings);
    r.Int("threshold_BatteryLevel", h.threshold_BatteryLevel, 0, 100, Need::Required);
    ReadOutcome(r.Object("onLowBatterySettings", Need::Required), h.onLowBatterySettings);
}

// One list of rules; the OS names of the list's own platform.
template <class Device, std::size_t N>
bool ReadRules(const json& doc, const DataReader& reader, const char* key,
               const char* const (&names)[N], std::vector<Device>& out, const std::string& source,
               std::string& error) {
    // An empty list is valid, up to kMaxRules entries. The check that follows must stay ahead of
    // the loop, because the loop indexes doc[key][i] directly and relies on the list being there.
    const DataReader list = reader.List(key, 0, DeviceSettings::kMaxRules, Need::Required);
    if (!reader.ok()) {
        return false;
    }
    out.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DataReader item = list.Item(i);
        item.Only({"os", "deviceHardware", "threshold_BatteryLevel"});
        Device d;
        ReadHardware(item.Object("deviceHardware", Need::Required), d.deviceHardware);
        // The rule's own battery threshold replaces the one inside its hardware settings.
        item.Int("threshold_BatteryLevel", d.deviceHardware.threshold_BatteryLevel, 0, 100);
        // Failures in the item and its nested objects are looked for here on the parent reader, so
        // a bad rule stops the reading before it is added to out.
        if (!reader.ok()) {
            return false;
        }
        int os = 0;
        // Enum knows nothing of the reader's position, so the path is built by hand. With source
        // "remote", the third Android rule gives "remote: androidSettings[2].os: missing".
        const std::string path = source + ": " + key + "[" + std::to_string(i) + "].";
        if (!Enum(doc[key][i], "os", names, os, path, error)) {
            return false;
        }
        // The cast takes its type from the record, AndroidOS or IOSOS, which lets one template
        // serve both lists. The caller must pass the names that belong to Device.
        d.os = static_cast<decltype(d.os)>(os);
        out.push_back(d);
    }
    return true;
}

bool Prepare(std::string_view text, const std::string& source, json& doc, std::string& error) {
    // The size and nesting limits are tested on the raw text, so an oversized or very deep
    // document is turned away before the parser builds anything from it. A text of exactly
    // kMaxBytes, 65536 bytes, still passes.
    if (text.size() > DeviceSettings::kMaxBytes) {
        error = source + ": longer than " + std::to_string(DeviceSettings::kMaxBytes) + " bytes";
        return false;
    }
    // The settings document itself needs five levels: the root object, a rule list, a rule, its
    // hardware object and an outcome object.
    if (platform::RemoteConfigService::NestingDepth(text) > 8) {
        error = source + ": nested too deeply";
        return false;
    }
    // A NUL ends the parse as the end of the text would: what follows one would pass unread.
    doc = text.find('\0') != std::string_view::npos ? json(nullptr)
                                                    : json::parse(text, nullptr, false);
    // With exceptions switched off, a syntax error comes back as a discarded value. A text
    // containing a NUL was replaced by null above and is refused here because null is not an
    // object.
    if (doc.is_discarded() || !doc.is_object()) {
        error = source + ": not a JSON object (or not UTF-8)";
        return false;
    }
    return true;
}

// Each app-open switch is written under its first spelling only, which ReadAppOpenSwitch accepts
// on its own.
json SwitchesJson(const AdsControl& c) {
    return json{{"AdDelay", c.AdDelay},
                {"firstAppOpenAdSession", c.firstAppOpenAdSession},
                {"showAppOpenAfterEveryAd", c.showAppOpenAfterEveryAd},
                {"banner", c.banner},
                {"adaptiveBanner", c.adaptiveBanner},
                {"native", c.native},
                {"staticAd", c.staticAd},
                {"interstitialAd", c.interstitialAd},
                {"RewardedAd", c.RewardedAd},
                {"RewardedInterstitialAd", c.RewardedInterstitialAd},
                {"ApplovinAppOpenAd", c.MediationAppOpenAd},
                {"AdmobAppOpenAd", c.AppOpenManagerAd}};
}

json OutcomeJson(const DeviceLowMemorySettings& s) {
    return json{{"lowEndDevice", s.lowEndDevice}, {"limitAds", s.limitAds}};
}

template <class Device>
json RulesJson(const std::vector<Device>& rules) {
    // Starting from an explicit array makes an empty rule list come out as [] and not as null.
    json out = json::array();
    for (const Device& d : rules) {
        const DeviceHardwareSettings& h = d.deviceHardware;
        // The battery threshold is written in both places with the same value. Reading replaced
        // the inner one with the rule's own, so a document that had two different numbers comes
        // back with the effective one twice.
        out.push_back(
            {{"os", static_cast<int>(d.os)},
             {"deviceHardware",
              {{"threshold_SystemMemory", h.threshold_SystemMemory},
               {"onLowMemorySettings", OutcomeJson(h.onLowMemorySettings)},
               {"threshold_GraphicsMemory", h.threshold_GraphicsMemory},
               {"onlowGraphicsMemorySettings", OutcomeJson(h.onlowGraphicsMemorySettings)},
               {"threshold_BatteryLevel", h.threshold_BatteryLevel},
               {"onLowBatterySettings", OutcomeJson(h.onLowBatterySettings)}}},
             {"threshold_BatteryLevel", h.threshold_BatteryLevel}});
    }
    return out;
}

}  // namespace

bool DeviceSettings::Parse(std::string_view text, const std::string& source, DeviceSettings& out,
                           std::string& error) {
    json doc;
    if (!Prepare(text, source, doc, error)) {
        return false;
    }
    // Everything is read into this local record, so a refused document leaves the caller's out as
    // it was.
    DeviceSettings s;
    const DataReader r(doc, source);
    r.Only({"platform", "androidSettings", "iosSettings", "allDevicesSettings",
            "lowEndDeviceSettings", "limitadsettings", "lowMemorySettings"});
    int platform = 0;
    if (r.ok() && !Enum(doc, "platform", kPlatforms, platform, source + ": ", error)) {
        return false;
    }
    s.platform = static_cast<DeviceType>(platform);
    if (r.ok() &&
        (!ReadRules(doc, r, "androidSettings", kAndroid, s.androidSettings, source, error) ||
         !ReadRules(doc, r, "iosSettings", kIos, s.iosSettings, source, error))) {
        // A failed Enum has put its message in error, and parsing ends here. A failure held by the
        // reader leaves error alone and is reported by the r.ok() check after the switches.
        if (!error.empty()) {
            return false;
        }
    }
    ReadSwitches(r.Object("allDevicesSettings", Need::Required), s.allDevicesSettings);
    ReadSwitches(r.Object("lowEndDeviceSettings", Need::Required), s.lowEndDeviceSettings);
    ReadSwitches(r.Object("limitadsettings", Need::Required), s.limitadsettings);
    ReadSwitches(r.Object("lowMemorySettings", Need::Required), s.lowMemorySettings);
    if (!r.ok()) {
        error = r.error();
        return false;
    }
    out = std::move(s);
    return true;
}

std::string DeviceSettings::ToJson() const {
    return json{{"platform", static_cast<int>(platform)},
                {"androidSettings", RulesJson(androidSettings)},
                {"iosSettings", RulesJson(iosSettings)},
                {"allDevicesSettings", SwitchesJson(allDevicesSettings)},
                {"lowEndDeviceSettings", SwitchesJson(lowEndDeviceSettings)},
                {"limitadsettings", SwitchesJson(limitadsettings)},
                {"lowMemorySettings", SwitchesJson(lowMemorySettings)}}
        .dump();
}

bool LowEndDevicesRoot::Parse(std::string_view text, const std::string& source,
                              LowEndDevicesRoot& out, std::string& error) {
    json doc;
    if (!Prepare(text, source, doc, error)) {
        return false;
    }
    const DataReader r(doc, source);
    r.Only({"Devices"});
    LowEndDevicesRoot root;
    r.Texts("Devices", root.Devices, Need::Required);
    // A list of 1000 models passes and 1001 is refused. The size is looked at only after a
    // successful read, so an earlier failure is not followed by a second one.
    if (r.ok() && root.Devices.size() > 1000) {
        r.Fail("Devices", "more than 1000 models");
    }
    if (!r.ok()) {
        error = r.error();
        return false;
    }
    out = std::move(root);
    return true;
}

// nlohmann's dump throws on strings that are not valid UTF-8. Names that came through Parse have
// been checked by the parser; names added in code must be UTF-8 too.
std::string LowEndDevicesRoot::ToJson() const {
    return json{{"Devices", Devices}}.dump();
}
