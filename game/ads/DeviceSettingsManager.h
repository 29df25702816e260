#pragma once
// Classifies the device and writes the outcome into the ad switches (AdConstants), once, when
// the ad controller starts: the device-settings document (fetched, else the built-in one) gives
// rules by OS version with memory, graphics-memory and battery thresholds, and the switch sets
// for every device, low-end devices and devices whose ads are limited.
//
// Only the Android rules are evaluated. A rule named after an OS version matches when its name
// ("Android OS 10") occurs in the OS description; the rules for any OS are tried only when no
// named rule fired. A value the device does not tell (battery, graphics memory) counts as
// below every threshold. A document that cannot be read is refused with one red line and the
// built-in settings are used; the switches are written all at once at the end.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/ads/AdConstants.h"
#include "game/ads/DeviceSettings.h"
#include "platform/device/DeviceFacts.h"

class DeviceSettingsManager : public engine::Component {
public:
    // The built-in settings (the template's), from data/ads/device_settings.json.
    static bool LoadBuiltIn(DeviceSettings& settings, LowEndDevicesRoot& lowEnd,
                            std::string& error);

    // --- scene settings: the template. hasTemplate false: no built-in settings at all.
    bool hasTemplate = false;
    DeviceSettings templateSettings;
    LowEndDevicesRoot templateLowEnd;

    // The device-settings document; filled by the fetch, else empty.
    std::string deviceSettingsJson;
    // Where the device's facts come from; the machine itself unless a profile replaces them.
    std::function<platform::DeviceFacts()> facts = &platform::DeviceFacts::Query;

    // The copy of the template made at the device step, and the rule being evaluated.
    DeviceSettings _adsSettings;
    AndroidDevice currentAndroidDevice;

    // Read-only mirror of the outcome.
    bool showProperity = false;
    bool lowEndDeviceSettings = false;
    bool LimitAdsDeviceSettings = false;
    bool LowMemoryAdsSettings = false;
    bool ShowBanner = false;
    bool ShowNativeBanner = false;
    bool ShowStatic = false;
    bool ShowInterstitial = false;
    bool ShowRewarded = false;
    bool ShowRewardedInterstitial = false;
    bool showAppOpenAd = false;

    static DeviceSettingsManager* instance();

    void ApplyDeviceSettings();
    void CheckDevice();
    void SetAdsControl(const DeviceLowMemorySettings& s);
    void ApplyAllAdsSettings();
    void ShowReadOnlyProperties();
    void ApplyLowMemorySettings();
    static std::string GetAndroidOSName(const AndroidDevice& device);

    // The device step's one-line outcome, for the timeline ("device: low-end, ads limited").
    std::string Summary() const;

protected:
    void Awake() override;

private:
    // The three tests of one rule; true when any fired.
    bool TestRule(const AndroidDevice& rule, const std::string& name,
                  const platform::DeviceFacts& device);
    void Copy(const AdsControl& from, bool adaptive, bool appOpenManager);

    AdConstants work_;  // the switches being decided; written back at the end
};
