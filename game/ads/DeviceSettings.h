#pragma once
// The device-settings document and its records: ad switches for every device, for low-end
// devices, for devices whose ads are limited and for low-memory devices, and the rules that
// classify a device by its OS version, memory, graphics memory and battery. The document comes
// from the remote settings, so it is read strictly: every field must be there with its type and
// range, nothing else may be, and anything wrong refuses the whole document.

#include <string>
#include <string_view>
#include <vector>

struct AdsControl {
    int AdDelay = 1;
    int firstAppOpenAdSession = 0;         // carried, not applied
    bool showAppOpenAfterEveryAd = false;  // carried, not applied
    bool banner = true;
    bool adaptiveBanner = true;
    bool native = true;
    bool staticAd = true;
    bool interstitialAd = true;
    bool RewardedAd = true;
    bool RewardedInterstitialAd = true;
    bool MediationAppOpenAd = true;  // the mediation network's own app-open path
    bool AppOpenManagerAd = true;    // the app-open manager's
};

struct DeviceLowMemorySettings {
    bool lowEndDevice = false;
    bool limitAds = false;
};

struct DeviceHardwareSettings {
    int threshold_SystemMemory = 0;  // MB; at or below it triggers onLowMemorySettings
    DeviceLowMemorySettings onLowMemorySettings;
    int threshold_GraphicsMemory = 0;  // MB
    DeviceLowMemorySettings onlowGraphicsMemorySettings;
    int threshold_BatteryLevel = 0;  // percent
    DeviceLowMemorySettings onLowBatterySettings;
};

enum class DeviceType { Android = 0, Ios = 1 };
enum class AndroidOS {
    Any = 0,
    Android_5_0,
    Android_5_1,
    Android_6_0,
    Android_7_0,
    Android_7_1,
    Android_8_0,
    Android_8_1,
    Android_9_0,
    Android_10,
    Android_11,
    Android_12
};
enum class IOSOS { Any = 0, IOS_11, IOS_12, IOS_13, IOS_14, IOS_15, IOS_16 };

struct AndroidDevice {
    AndroidOS os = AndroidOS::Any;
    DeviceHardwareSettings deviceHardware;
};
struct IOSDevice {
    IOSOS os = IOSOS::Any;
    DeviceHardwareSettings deviceHardware;
};

struct DeviceSettings {
    DeviceType platform = DeviceType::Android;
    std::vector<AndroidDevice> androidSettings;
    std::vector<IOSDevice> iosSettings;
    AdsControl allDevicesSettings;
    AdsControl lowEndDeviceSettings;
    AdsControl limitadsettings;
    AdsControl lowMemorySettings;

    static constexpr std::size_t kMaxRules = 32;
    static constexpr std::size_t kMaxBytes = 64 * 1024;

    // The document as text; false with a message naming the source and the field.
    static bool Parse(std::string_view text, const std::string& source, DeviceSettings& out,
                      std::string& error);
    // The document of these settings, the two enumerations as numbers.
    std::string ToJson() const;
};

struct LowEndDevicesRoot {
    std::vector<std::string> Devices;
    static bool Parse(std::string_view text, const std::string& source, LowEndDevicesRoot& out,
                      std::string& error);
    std::string ToJson() const;
};
