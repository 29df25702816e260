/*
 * Gives the ad enumerations their text forms as string literals, which callers may keep and must
 * not free. The switches have no default case, so a compiler that checks enum switches can point
 * out a new enumerator without a name; the "?" after each one catches values outside the
 * enumeration.
 */
#include "platform/ads/AdNetwork.h"

namespace platform {

// The text is also data: HouseAdNetwork copies it into AdInfo::adFormat, so changing a string here
// changes what those ads report.
const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "INTERSTITIAL";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::RewardedInterstitial:
            return "REWARDED_INTERSTITIAL";
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::MRec:
            return "MREC";
        case AdFormat::AppOpen:
            return "APP_OPEN";
    }
    return "?";
}

const char* AdErrorName(AdError error) {
    switch (error) {
        case AdError::None:
            return "NONE";
        case AdError::NoFill:
            return "NO_FILL";
        case AdError::NetworkError:
            return "NETWORK_ERROR";
        case AdError::Timeout:
            return "TIMEOUT";
        case AdError::NotReady:
            // This text has a prefix that the enumerator lacks, so a log search for NOT_READY
            // finds it just as part of the longer word.
            return "AD_NOT_READY";
        case AdError::DisplayFailed:
            return "DISPLAY_FAILED";
        case AdError::NotInitialised:
            return "NOT_INITIALISED";
    }
    return "?";
}

// These are lower-case phrases, unlike the upper-case codes of the two functions above.
const char* AdCallbackName(AdCallback::Kind kind) {
    switch (kind) {
        case AdCallback::Kind::Initialised:
            return "initialised";
        case AdCallback::Kind::Loaded:
            return "loaded";
        case AdCallback::Kind::LoadFailed:
            return "load failed";
        case AdCallback::Kind::Displayed:
            return "displayed";
        case AdCallback::Kind::DisplayFailed:
            return "display failed";
        case AdCallback::Kind::Clicked:
            return "clicked";
        case AdCallback::Kind::Hidden:
            return "hidden";
        case AdCallback::Kind::RewardReceived:
            return "reward received";
        case AdCallback::Kind::RevenuePaid:
            return "revenue paid";
    }
    return "?";
}

}  // namespace platform
