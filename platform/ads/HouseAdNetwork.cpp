/*
 * Plays the part of an ad network with the game's own promotions. Load puts a request in a list, a
 * worker thread draws its outcome from a seeded generator, and the answer goes into the callback
 * queue with a due time instead of a sleep. Poll, on the main thread, waits for answers that are
 * due, drains the queue and updates the slot of each format, which Show and ShowBanner then rely
 * on. The mutex guards the requests, the answer count and the stop flag; slots and dues_ are
 * touched just by the calling thread.
 */
#include "platform/ads/HouseAdNetwork.h"

#include <fstream>
#include <random>
#include <sstream>
#include <utility>

#include "engine/core/FileText.h"
#include "engine/data/DataReader.h"

namespace platform {

namespace {

using Kind = AdCallback::Kind;

// In the order of the AdFormat enumerators. Parse uses the position as the index into formats, so
// the two orders have to change together.
constexpr const char* kFormatKeys[] = {"interstitial", "rewarded", "rewardedInterstitial",
                                       "banner",       "mrec",     "appOpen"};

bool FullScreen(AdFormat format) {
    return format != AdFormat::Banner && format != AdFormat::MRec;
}

// Callbacks carry the title of a creative, not its index, so Poll has to find it again here.
// Titles should differ, since the first match wins.
int CreativeIndex(const HouseAdConfig& config, const std::string& title) {
    for (std::size_t i = 0; i < config.creatives.size(); ++i) {
        if (config.creatives[i].title == title) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

// ---------------------------------------------------------------- settings

HouseAdConfig HouseAdConfig::Defaults() {
    HouseAdConfig c;
    c.creatives = {
        {"Knockout Cup",
         "Sixteen teams, one trophy. Can you lift it?",
         "PLAY NOW",
         "ball",
         {"#c2255c", "#ffcc1a"}},
        {"New Character",
         "A new striker has joined the squad.",
         "MEET HIM",
         "star",
         {"#7048e8", "#63e6be"}},
        {"Power Shop",
         "Freeze the keeper, bend the ball: stock up on power cards.",
         "SHOP",
         "bolt",
         {"#f08c00", "#fff3bf"}},
    };
    return c;
}

bool HouseAdConfig::Load(const std::filesystem::path& file, HouseAdConfig& out,
                         std::string& error) {
    std::string text;
    // The reader's error gets the file name put in front here; Parse receives the name as its
    // source instead.
    if (!engine::ReadFileText(file, engine::kDataFileMaxBytes, text, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return Parse(text, file.string(), out, error);
}

bool HouseAdConfig::Parse(std::string_view text, const std::string& source, HouseAdConfig& out,
                          std::string& error) {
    const engine::DataReader doc = engine::DataReader::Parse(text, source);
    // Starting from the defaults lets a setting the reader does not write keep its built-in value.
    HouseAdConfig c = Defaults();
    doc.Only({"seed", "initialiseSeconds", "rewardedSeconds", "appOpenMinAwaySeconds", "formats",
              "creatives"});
    int seed = static_cast<int>(c.seed);
    doc.Int("seed", seed, 0, 1 << 30);
    c.seed = static_cast<std::uint32_t>(seed);
    doc.Float("initialiseSeconds", c.initialiseSeconds, 0, 60);
    doc.Float("rewardedSeconds", c.rewardedSeconds, 1, 60);
    doc.Float("appOpenMinAwaySeconds", c.appOpenMinAwaySeconds, 0, 24 * 3600);
    const engine::DataReader formats = doc.Object("formats");
    formats.Only({kFormatKeys[0], kFormatKeys[1], kFormatKeys[2], kFormatKeys[3], kFormatKeys[4],
                  kFormatKeys[5]});
    for (int i = 0; i < 6; ++i) {
        const engine::DataReader f = formats.Object(kFormatKeys[i]);
        f.Only({"fill", "errorRate", "latency"});
        f.Float("fill", c.formats[i].fill, 0, 1);
        f.Float("errorRate", c.formats[i].errorRate, 0, 1);
        f.Float("latency", c.formats[i].latency, 0, 120);
        // The small margin absorbs float rounding, so shares that add up to 1 on paper are not
        // refused. What is left below 1 is the chance of no fill: fill 0.7 and errorRate 0.1 leave
        // 0.2.
        if (c.formats[i].fill + c.formats[i].errorRate > 1.0001f) {
            f.Fail("errorRate", "fill and errorRate together may not exceed 1");
        }
    }
    // A list in the file replaces the built-in creatives and is not added to them; without the key
    // the built-in ones stay.
    if (doc.Has("creatives")) {
        const engine::DataReader list = doc.List("creatives", 1, 32);
        std::vector<HouseCreative> creatives;
        for (std::size_t i = 0; i < list.size() && list.ok(); ++i) {
            const engine::DataReader item = list.Item(i);
            HouseCreative k;
            item.Only({"title", "text", "action", "glyph", "colours"});
            item.Text("title", k.title, engine::Need::Required);
            item.Text("text", k.text, engine::Need::Required);
            item.Text("action", k.action, engine::Need::Required);
            item.Text("glyph", k.glyph);
            // These parsed colours go no further than this loop; the creative keeps the text form
            // that the second read stores.
            std::vector<engine::Colour> colours;
            item.Colours("colours", colours, 2, engine::Need::Required);
            item.Texts("colours", k.colours);
            creatives.push_back(std::move(k));
        }
        c.creatives = std::move(creatives);
    }
    if (!doc.ok()) {
        error = doc.error();
        return false;
    }
    out = std::move(c);
    return true;
}

// ---------------------------------------------------------------- network

HouseAdNetwork::HouseAdNetwork(HouseAdConfig config, std::function<double()> clock)
    : config_(std::move(config)), clock_(std::move(clock)), worker_([this] { WorkerLoop(); }) {}

// The flag is set under the mutex so that the worker cannot test it, miss the notification and
// then sleep for good. The join makes sure the thread has ended before the members it uses are
// destroyed. Requests still waiting are dropped, because the worker looks at the flag first.
HouseAdNetwork::~HouseAdNetwork() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void HouseAdNetwork::Initialise() {
    AdCallback ready;
    ready.kind = Kind::Initialised;
    // The wait is expressed as a due time, so no thread sleeps and a virtual clock can drive it.
    queue_->Post(std::move(ready), clock_() + config_.initialiseSeconds);
}

void HouseAdNetwork::Load(AdFormat format, const std::string& adUnit) {
    const double due = clock_() + config_.For(format).latency;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back({format, adUnit, due});
    }
    // dues_ mirrors the requests in the order they were made, and asked_ counts them over the
    // whole run; Poll works out from the two which answers it has to wait for.
    dues_.push_back(due);
    ++asked_;
    wake_.notify_one();
}

void HouseAdNetwork::WorkerLoop() {
    std::mt19937 random(config_.seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (;;) {
        Request request;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
            if (stopping_) {
                return;
            }
            request = std::move(requests_.front());
            requests_.pop_front();
        }
        // One draw for the outcome and one for the creative, whatever the outcome, so that
        // each request consumes the same share of the sequence.
        const float roll = unit(random);
        // Drawn before the outcome is known and used just for a fill; moving it into that branch
        // would shift the sequence for later requests.
        const std::uint32_t pick = random();
        const HouseAdConfig::Format& f = config_.For(request.format);
        AdCallback answer;
        answer.format = request.format;
        answer.adUnit = request.adUnit;
        // The roll from 0 to 1 is cut into error, fill and no fill, in that order. With errorRate
        // 0.1 and fill 0.7, a roll of 0.05 is a network error, 0.5 loads an ad and 0.85 finds
        // none. The empty test also protects the modulo below from a division by zero.
        if (config_.creatives.empty() || roll < f.errorRate) {
            answer.kind = Kind::LoadFailed;
            answer.error = AdError::NetworkError;
        } else if (roll >= f.errorRate + f.fill) {
            answer.kind = Kind::LoadFailed;
            answer.error = AdError::NoFill;
        } else {
            answer.kind = Kind::Loaded;
            answer.info = InfoFor(request.format, request.adUnit,
                                  static_cast<int>(pick % config_.creatives.size()));
        }
        // Posted before answers_ is raised: once Poll sees the count, the answer must already be
        // in the queue, or the drain that follows could miss it.
        queue_->Post(std::move(answer), request.due);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++answers_;
        }
        answered_.notify_all();
    }
}

AdInfo HouseAdNetwork::InfoFor(AdFormat format, const std::string& adUnit, int creative) const {
    AdInfo info;
    info.revenue = 0;  // our own promotions earn nothing
    info.networkName = "house";
    info.adUnitIdentifier = adUnit;
    info.adFormat = AdFormatName(format);
    info.revenuePrecision = "exact";
    if (creative >= 0 && creative < static_cast<int>(config_.creatives.size())) {
        info.creative = config_.creatives[static_cast<std::size_t>(creative)].title;
    }
    return info;
}

// Readiness is kept per format and the ad unit is ignored, so two units of one format share a
// single slot. Banners are never ready in this sense.
bool HouseAdNetwork::IsReady(AdFormat format, const std::string&) const {
    return FullScreen(format) && SlotOf(format).ready;
}

void HouseAdNetwork::Show(AdFormat format, const std::string& adUnit) {
    Slot& slot = SlotOf(format);
    const double now = clock_();
    AdCallback answer;
    answer.format = format;
    answer.adUnit = adUnit;
    if (!FullScreen(format) || !slot.ready) {
        answer.kind = Kind::DisplayFailed;
        answer.error = AdError::NotReady;
        queue_->Post(std::move(answer), now);
        return;
    }
    // The loaded ad is used up before the presenter is asked, so even a failed presentation needs
    // a new Load.
    slot.ready = false;
    const int index = slot.creative;
    answer.info = InfoFor(format, adUnit, index);
    const bool rewarded = format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
    // The creative reports back through the queue it shares with us, so a close after the
    // network has gone is simply never read.
    std::weak_ptr<CallbackQueue> queue = queue_;
    // The closure holds copies of what it needs and not this, since it may run after the network
    // has been destroyed.
    const AdInfo info = answer.info;
    HouseAdPresenter::Report report = [queue, format, adUnit, info](Kind kind) {
        if (std::shared_ptr<CallbackQueue> q = queue.lock()) {
            AdCallback c;
            c.kind = kind;
            c.format = format;
            c.adUnit = adUnit;
            c.info = info;
            q->Post(std::move(c));
        }
    };
    // The index test comes before the lookup because CreativeIndex gives -1 for an unknown title.
    // The presenter gets a duration of 0 for formats without a reward.
    if (presenter_ == nullptr || index < 0 ||
        !presenter_->PresentFullScreen(config_.creatives[static_cast<std::size_t>(index)], format,
                                       rewarded ? config_.rewardedSeconds : 0, report)) {
        answer.kind = Kind::DisplayFailed;
        answer.error = AdError::DisplayFailed;
        queue_->Post(std::move(answer), now);
        return;
    }
    answer.kind = Kind::Displayed;
    // Copied here and moved below, because the same answer is posted a second time as RevenuePaid.
    // Clicks, closes and rewards are left to the presenter's report.
    queue_->Post(answer, now);
    answer.kind = Kind::RevenuePaid;
    queue_->Post(std::move(answer), now);
}

void HouseAdNetwork::CreateBanner(AdFormat format, const std::string&, BannerPosition position) {
    Slot& slot = SlotOf(format);
    slot.created = true;
    slot.position = position;
}

void HouseAdNetwork::ShowBanner(AdFormat format, const std::string& adUnit) {
    Slot& slot = SlotOf(format);
    if (!slot.created || FullScreen(format)) {
        return;  // like a real network: a banner that was never created shows nothing
    }
    // Nothing is drawn yet. The wish is noted and a load started; Poll shows the banner when the
    // answer arrives, if it is still wanted by then.
    slot.wanted = true;
    Load(format, adUnit);
}

void HouseAdNetwork::HideBanner(AdFormat format, const std::string&) {
    Slot& slot = SlotOf(format);
    // Clearing the wish also covers a load under way: its Loaded callback is still passed on, but
    // Poll neither shows the banner nor reports revenue for it.
    slot.wanted = false;
    if (presenter_ != nullptr && !FullScreen(format)) {
        presenter_->HideBanner(format);
    }
}

void HouseAdNetwork::Poll(double now, std::vector<AdCallback>& out) {
    // The last request whose answer is due: it and every one before it must have been posted.
    std::uint64_t needed = 0;
    for (std::size_t i = 0; i < dues_.size(); ++i) {
        if (dues_[i] <= now) {
            // asked_ - dues_.size() is the number of requests already removed from the front. With
            // 5 asked and 2 left in dues_, these are requests 4 and 5; if just the first is due,
            // needed is 5 - 2 + 0 + 1 = 4.
            needed = asked_ - dues_.size() + i + 1;
        }
    }
    if (needed > 0) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Blocks the main thread until the worker has caught up, so what a poll returns depends on
        // the clock and not on thread timing. Waiting on the count works because a single worker
        // answers in request order.
        answered_.wait(lock, [&] { return stopping_ || answers_ >= needed; });
        // Drops one entry for each answer that has been posted, even one not yet due, since the
        // queue now holds it until its time.
        while (!dues_.empty() && asked_ - dues_.size() < answers_) {
            dues_.pop_front();
        }
    }
    // out may already hold callbacks from the caller, so just those added from this position on
    // are examined.
    const std::size_t first = out.size();
    queue_->Drain(now, out);
    std::vector<AdCallback> paid;
    for (std::size_t i = first; i < out.size(); ++i) {
        AdCallback& c = out[i];
        if (c.kind != Kind::Loaded) {
            continue;
        }
        Slot& slot = SlotOf(c.format);
        const int index = CreativeIndex(config_, c.info.creative);
        if (FullScreen(c.format)) {
            // A slot becomes ready when its Loaded callback is handed over, not when the worker
            // decides, so IsReady agrees with what the caller has been told.
            slot.ready = true;
            slot.creative = index;
        } else if (slot.wanted && presenter_ != nullptr && index >= 0) {
            presenter_->ShowBanner(config_.creatives[static_cast<std::size_t>(index)], c.format,
                                   slot.position);
            AdCallback revenue = c;
            revenue.kind = Kind::RevenuePaid;
            // Collected apart because adding to out here could move its storage and leave c
            // dangling. The payments therefore follow the other callbacks of this poll.
            paid.push_back(std::move(revenue));
        }
    }
    for (AdCallback& c : paid) {
        out.push_back(std::move(c));
    }
}

}  // namespace platform
