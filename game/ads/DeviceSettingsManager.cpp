/*
 * Turns a device-settings document and the device's facts into one set of ad switches.
 * ApplyDeviceSettings chooses the document and parses it into _adsSettings; CheckDevice then runs
 * the matching rules through TestRule and SetAdsControl. Decisions gather in work_, a private copy
 * of AdConstants, and reach the live switches in one assignment. deviceSettingsJson has to be
 * filled before ApplyDeviceSettings is called, and ApplyLowMemorySettings relies on the
 * _adsSettings which that call leaves behind.
 */
#include "game/ads/DeviceSettingsManager.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/state/GameSession.h"

using engine::Log;
using engine::Str;

namespace {

void Bar(const std::string& text) {
    Log::Debug("========== " + text + " =============");
}

const char* YesNo(bool b) {
    return b ? "True" : "False";
}

}  // namespace

// Splits one file into two documents and hands each, dumped back to text, to its own parser, so
// the built-in settings pass the same DeviceSettings::Parse as a fetched document. The low-end
// part is read only once the first part was accepted.
bool DeviceSettingsManager::LoadBuiltIn(DeviceSettings& settings, LowEndDevicesRoot& lowEnd,
                                        std::string& error) {
    const std::filesystem::path file = engine::Paths::Content("ads/device_settings.json");
    std::string text;
    if (!engine::ReadFileText(file, engine::kDataFileMaxBytes, text, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    const nlohmann::json doc = text.find('\0') != std::string::npos
                                   ? nlohmann::json(nullptr)  // a NUL would end the parse early
                                   : nlohmann::json::parse(text, nullptr, false);
    // Parsing runs with exceptions off, so bad JSON arrives here as a discarded value, and a text
    // holding a NUL arrives as a null value that fails is_object. Both keys are confirmed first
    // because operator[] on a const json object must not be used with a missing key.
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("deviceSettings") ||
        !doc.contains("lowEndDevices")) {
        error = file.string() + ": expected an object with deviceSettings and lowEndDevices";
        return false;
    }
    return DeviceSettings::Parse(doc["deviceSettings"].dump(), file.string() + ": deviceSettings",
                                 settings, error) &&
           LowEndDevicesRoot::Parse(doc["lowEndDevices"].dump(), file.string() + ": lowEndDevices",
                                    lowEnd, error);
}

// Callers have to test the result, as it is nullptr when no session is running.
DeviceSettingsManager* DeviceSettingsManager::instance() {
    GameSession* session = GameSession::Find();
    return session != nullptr ? session->Instance<DeviceSettingsManager>() : nullptr;
}

void DeviceSettingsManager::Awake() {
    GameSession::Current().Publish(*this);
}

// Gives the text CheckDevice looks for inside the OS description, so a longer version still
// matches: "Android OS 8.1" occurs in "Android OS 8.1.0". Any gives an empty string, which marks a
// rule without a version.
std::string DeviceSettingsManager::GetAndroidOSName(const AndroidDevice& device) {
    switch (device.os) {
        case AndroidOS::Android_5_0:
            return "Android OS 5.0";
        case AndroidOS::Android_5_1:
            return "Android OS 5.1";
        case AndroidOS::Android_6_0:
            return "Android OS 6.0";
        case AndroidOS::Android_7_0:
            return "Android OS 7.0";
        case AndroidOS::Android_7_1:
            return "Android OS 7.1";
        case AndroidOS::Android_8_0:
            return "Android OS 8.0";
        case AndroidOS::Android_8_1:
            return "Android OS 8.1";
        case AndroidOS::Android_9_0:
            return "Android OS 9.0";
        case AndroidOS::Android_10:
            return "Android OS 10";
        case AndroidOS::Android_11:
            return "Android OS 11";
        case AndroidOS::Android_12:
            return "Android OS 12";
        case AndroidOS::Any:
            break;
    }
    return "";
}

// Uses the document in deviceSettingsJson if there is one, else the template written out as JSON.
// With neither, it returns before CheckDevice and AdConstants stays untouched.
void DeviceSettingsManager::ApplyDeviceSettings() {
    _adsSettings = templateSettings;
    if (deviceSettingsJson.empty() && hasTemplate) {
        deviceSettingsJson = _adsSettings.ToJson();
    }
    if (deviceSettingsJson.empty()) {
        Log::Debug("device settings: none; the ad switches keep their defaults");
        return;
    }
    // Parsing goes into a local, so a refused document cannot leave _adsSettings partly
    // overwritten.
    DeviceSettings parsed;
    std::string error;
    if (!DeviceSettings::Parse(deviceSettingsJson, "Device_Settings", parsed, error)) {
        if (!hasTemplate) {
            Log::Error(AdConstants::Colorize(error + "; the ad switches keep their defaults", "red",
                                             true));
            return;
        }
        Log::Error(
            AdConstants::Colorize(error + "; using the built-in device settings", "red", true));
        parsed = templateSettings;
    }
    _adsSettings = std::move(parsed);
    CheckDevice();
}

void DeviceSettingsManager::CheckDevice() {
    const platform::DeviceFacts device = facts ? facts() : platform::DeviceFacts{};
    Log::Debug("device: " + device.Describe());
    // isLowEndDevice and limitAds are carried over from the live switches, and SetAdsControl can
    // only turn them on, so a flag that was already true stays true through this pass.
    work_ = AdConstants::Get();
    LowMemoryAdsSettings = false;
    _adsSettings.platform = DeviceType::Android;
    bool fired = false;
    for (const AndroidDevice& rule : _adsSettings.androidSettings) {
        const std::string name = GetAndroidOSName(rule);
        // The empty test is needed because find("") succeeds at position 0 of any text; without it
        // each Any rule would count as a version match.
        if (name.empty() || device.operatingSystem.find(name) == std::string::npos) {
            continue;
        }
        Bar(name + " Detected");
        currentAndroidDevice = rule;
        // TestRule stands left of the || so that it runs for each matching rule. With fired on the
        // left, the first success would skip the later rules and their switch sets.
        fired = TestRule(rule, name, device) || fired;
    }
    // A version rule that matched but crossed no threshold leaves fired false, so the Any rules
    // still get their turn.
    if (!fired) {
        for (const AndroidDevice& rule : _adsSettings.androidSettings) {
            if (rule.os == AndroidOS::Any) {
                currentAndroidDevice = rule;
                TestRule(rule, "Any", device);
            }
        }
    }
    // The set for all devices is laid over the result unless both flags are on. With only
    // isLowEndDevice true, for example, it replaces the low-end banner, interstitial, rewarded and
    // delay values, while the adaptive-banner and app-open-manager switches keep what
    // SetAdsControl gave them.
    if (!(work_.isLowEndDevice && work_.limitAds)) {
        ApplyAllAdsSettings();
    }
    AdConstants::Get() = work_;  // every switch at once
    ShowReadOnlyProperties();
}

// Runs all three tests without stopping at the first hit, since each brings its own flags.
// Thresholds are inclusive: with a memory threshold of 2048, a device reporting 2048 fires and one
// reporting 2049 does not.
bool DeviceSettingsManager::TestRule(const AndroidDevice& rule, const std::string& name,
                                     const platform::DeviceFacts& device) {
    const DeviceHardwareSettings& h = rule.deviceHardware;
    bool fired = false;
    // Unknown values are negative and so lie below every threshold.
    if (device.systemMemoryMB <= h.threshold_SystemMemory) {
        Bar(name + " Has low Ram than threshold");
        SetAdsControl(h.onLowMemorySettings);
        fired = true;
    }
    if (device.graphicsMemoryMB <= h.threshold_GraphicsMemory) {
        Bar(name + " Has low Graphics than threshold");
        SetAdsControl(h.onlowGraphicsMemorySettings);
        fired = true;
    }
    // The rule holds a percentage and the device a fraction: a threshold of 20 becomes 0.2, so a
    // level of 0.15 fires.
    if (device.batteryLevel <= static_cast<float>(h.threshold_BatteryLevel) / 100.0f) {
        Bar(name + " Has low Battery than threshold");
        SetAdsControl(h.onLowBatterySettings);
        fired = true;
    }
    return fired;
}

// A false parameter leaves the adaptive-banner or app-open-manager switch at its earlier value.
// The flags isLowEndDevice and limitAds are not touched by either setting.
void DeviceSettingsManager::Copy(const AdsControl& from, bool adaptive, bool appOpenManager) {
    work_.showBannerAd = from.banner;
    if (adaptive) {
        work_.showAdaptiveBannerAd = from.adaptiveBanner;
    }
    work_.showNativeBannerAd = from.native;
    work_.showStaticAd = from.staticAd;
    work_.showInterstitialAd = from.interstitialAd;
    work_.showRewardedAd = from.RewardedAd;
    work_.showRewardedInterstitialAd = from.RewardedInterstitialAd;
    work_.showMediationAppOpen = from.MediationAppOpenAd;
    if (appOpenManager) {
        work_.showAppOpenManagerAd = from.AppOpenManagerAd;
    }
    work_.adDelay = from.AdDelay;
}

// When both flags are on, the limited set is copied last and wins. If the memory test turns on
// lowEndDevice and the battery test then turns on limitAds, the second call sees both flags,
// applies both sets and ends with the limited one.
void DeviceSettingsManager::SetAdsControl(const DeviceLowMemorySettings& s) {
    work_.isLowEndDevice = work_.isLowEndDevice || s.lowEndDevice;
    work_.limitAds = work_.limitAds || s.limitAds;
    if (work_.isLowEndDevice) {
        Bar("Applying Low End Settings");
        Copy(_adsSettings.lowEndDeviceSettings, true, false);
        work_.showAppOpenManagerAd = _adsSettings.limitadsettings.AppOpenManagerAd;
    }
    if (work_.limitAds) {
        Bar("Applying limit Ads Settings");
        Copy(_adsSettings.limitadsettings, true, true);
    }
}

void DeviceSettingsManager::ApplyAllAdsSettings() {
    Log::Debug("applying all settings");
    Copy(_adsSettings.allDevicesSettings, false, false);
    Log::Debug("applied all settings");
}

// Reloads work_ from the live switches first, which keeps the device flags and any change made
// since CheckDevice. LowMemoryAdsSettings stays true until CheckDevice runs again.
void DeviceSettingsManager::ApplyLowMemorySettings() {
    work_ = AdConstants::Get();
    Bar("Applying Low Memory Ads Settings");
    LowMemoryAdsSettings = true;
    Copy(_adsSettings.lowMemorySettings, true, false);
    work_.showAppOpenManagerAd = _adsSettings.limitadsettings.AppOpenManagerAd;
    AdConstants::Get() = work_;
}

// Mirrors the live switches and not work_, so CheckDevice calls it only after the assignment.
void DeviceSettingsManager::ShowReadOnlyProperties() {
    const AdConstants& c = AdConstants::Get();
    showProperity = true;
    lowEndDeviceSettings = c.isLowEndDevice;
    LimitAdsDeviceSettings = c.limitAds;
    ShowBanner = c.showBannerAd;
    ShowNativeBanner = c.showNativeBannerAd;
    ShowStatic = c.showStaticAd;
    ShowInterstitial = c.showInterstitialAd;
    ShowRewarded = c.showRewardedAd;
    ShowRewardedInterstitial = c.showRewardedInterstitialAd;
    showAppOpenAd = c.showMediationAppOpen;
    Log::Debug(Str("<================ Current Ads Settings ================>\nIs Low End: ",
                   YesNo(lowEndDeviceSettings), "\nIs Limit Ads: ", YesNo(LimitAdsDeviceSettings),
                   "\nIs Low Memory Ads: ", YesNo(LowMemoryAdsSettings), "\nShow Banner Ads: ",
                   YesNo(ShowBanner), "\nshow Native Banner Ad: ", YesNo(ShowNativeBanner),
                   "\nShow Static Ad: ", YesNo(ShowStatic), "\nShow Interstitial Ad: ",
                   YesNo(ShowInterstitial), "\nShow Rewarded Ad: ", YesNo(ShowRewarded),
                   "\nShow Rewarded Interstitial Ad: ", YesNo(ShowRewardedInterstitial),
                   "\nShow App Open Ad: ", YesNo(showAppOpenAd),
                   "\n<================ End ================>"));
}

// The app-open word here follows showAppOpenManagerAd, while the mirror's showAppOpenAd follows
// showMediationAppOpen, so the two can differ.
std::string DeviceSettingsManager::Summary() const {
    const AdConstants& c = AdConstants::Get();
    std::string kind = c.isLowEndDevice && c.limitAds ? "low-end, ads limited"
                       : c.isLowEndDevice             ? "low-end"
                       : c.limitAds                   ? "ads limited"
                                                      : "full";
    return Str("device: ", kind, "; banner ", c.showBannerAd ? "on" : "off", ", interstitial ",
               c.showInterstitialAd ? "on" : "off", ", rewarded ", c.showRewardedAd ? "on" : "off",
               ", app-open ", c.showAppOpenManagerAd ? "on" : "off", ", ad delay ", c.adDelay,
               " s");
}
