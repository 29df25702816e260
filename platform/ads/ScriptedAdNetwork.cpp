/*
 * Plays an ad network from prepared lists, with no thread and no clock of its own. The calls only
 * count, take the next scripted outcome and post callbacks to one queue; nothing reaches the
 * caller until Poll drains it. Loads take answers from a list per format, while shows of all
 * formats share one list. An ad becomes ready when its Loaded callback passes through Poll, and
 * Show uses that readiness up, so the working order is Load, Poll, Show, Poll.
 */
#include "platform/ads/ScriptedAdNetwork.h"

#include <utility>

namespace platform {

using Kind = AdCallback::Kind;

AdCallback ScriptedAdNetwork::Make(Kind kind, AdFormat format, const std::string& adUnit) const {
    AdCallback c;
    c.kind = kind;
    c.format = format;
    c.adUnit = adUnit;
    c.info.revenue = revenue;
    c.info.networkName = name();
    c.info.adUnitIdentifier = adUnit;
    c.info.adFormat = AdFormatName(format);
    c.info.revenuePrecision = "exact";
    c.info.creative = creative;
    return c;
}

void ScriptedAdNetwork::Push(Kind kind, AdFormat format, std::string adUnit) {
    queue_.Post(Make(kind, format, adUnit));
}

void ScriptedAdNetwork::Initialise() {
    ++initialiseCalls_;
    if (initialiseAtOnce) {
        queue_.Post(Make(Kind::Initialised, AdFormat::Interstitial, {}));
    }
}

void ScriptedAdNetwork::Load(AdFormat format, const std::string& adUnit) {
    ++loads_[Index(format)];
    LoadAnswer answer = LoadAnswer::Fill;
    std::deque<LoadAnswer>& answers = loadAnswers_[Index(format)];
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    AdCallback c = Make(Kind::Loaded, format, adUnit);
    switch (answer) {
        case LoadAnswer::Fill:
            break;
        case LoadAnswer::NoFill:
            c.kind = Kind::LoadFailed;
            c.error = AdError::NoFill;
            break;
        case LoadAnswer::NetworkError:
            c.kind = Kind::LoadFailed;
            c.error = AdError::NetworkError;
            break;
        // The answer is used up and the load counted, but the caller hears nothing until a test
        // pushes a callback.
        case LoadAnswer::Silent:
            return;
    }
    queue_.Post(std::move(c));
}

bool ScriptedAdNetwork::IsReady(AdFormat format, const std::string&) const {
    return ready_[Index(format)];
}

void ScriptedAdNetwork::Show(AdFormat format, const std::string& adUnit) {
    ++shows_[Index(format)];
    ShowScript script = ShowScript::Watched;
    // The script is taken before readiness is checked, so a show without a loaded ad still uses
    // one up: with only ClosedEarly listed, a show too early fails and the next one plays Watched.
    if (!showScripts.empty()) {
        script = showScripts.front();
        showScripts.pop_front();
    }
    if (script == ShowScript::DisplayFails || !ready_[Index(format)]) {
        AdCallback c = Make(Kind::DisplayFailed, format, adUnit);
        c.error = AdError::DisplayFailed;
        queue_.Post(std::move(c));
        return;
    }
    // Cleared at once, not on Hidden, so a second Show before another load is handed over fails to
    // display.
    ready_[Index(format)] = false;
    queue_.Post(Make(Kind::Displayed, format, adUnit));
    queue_.Post(Make(Kind::RevenuePaid, format, adUnit));
    if (script == ShowScript::Silent) {
        return;
    }
    if (script == ShowScript::Watched &&
        (format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial)) {
        queue_.Post(Make(Kind::RewardReceived, format, adUnit));
    }
    queue_.Post(Make(Kind::Hidden, format, adUnit));
}

void ScriptedAdNetwork::CreateBanner(AdFormat format, const std::string&, BannerPosition) {
    created_[Index(format)] = true;
}

// A banner not created yet is counted but gets no callback.
void ScriptedAdNetwork::ShowBanner(AdFormat format, const std::string& adUnit) {
    ++bannerShows_[Index(format)];
    if (created_[Index(format)]) {
        queue_.Post(Make(Kind::Loaded, format, adUnit));
    }
}

void ScriptedAdNetwork::HideBanner(AdFormat format, const std::string&) {
    ++bannerHides_[Index(format)];
}

void ScriptedAdNetwork::Poll(double now, std::vector<AdCallback>& out) {
    // The caller's vector may already hold callbacks; only those appended by this drain change
    // readiness, pushed ones included.
    const std::size_t first = out.size();
    queue_.Drain(now, out);
    // A load that succeeded leaves an ad ready, as the network itself would know.
    for (std::size_t i = first; i < out.size(); ++i) {
        if (out[i].kind == Kind::Loaded) {
            ready_[Index(out[i].format)] = true;
        }
    }
}

}  // namespace platform
