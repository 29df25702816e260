// The synthesis building blocks: pitch, envelopes, wrapping, loop seams, determinism.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Synth.h"

namespace {

using engine::Envelope;
using engine::FilterKind;
using engine::NoiseBurst;
using engine::Synth;
using engine::Tone;

constexpr int kRate = Synth::kSampleRate;

// Upward zero crossings of one channel between two times: the frequency of a clean tone.
int Crossings(const Synth& s, double from, double to, int channel = 0) {
    // Samples are interleaved, so a frame is one value per channel and the stride steps over the
    // other channels.
    const auto& v = s.samples();
    const auto stride = static_cast<std::size_t>(s.channels());
    int n = 0;
    // Starting one frame late keeps i - 1 valid when the range begins at 0.
    for (auto i = static_cast<std::size_t>(from * kRate) + 1;
         i < static_cast<std::size_t>(to * kRate); ++i) {
        // The earlier sample must be strictly below zero, so a channel that stays at zero counts
        // no crossings. The pan and wrap tests rely on that.
        if (v[(i - 1) * stride + static_cast<std::size_t>(channel)] < 0 &&
            v[i * stride + static_cast<std::size_t>(channel)] >= 0) {
            ++n;
        }
    }
    return n;
}

TEST(Synth, TonesSoundAtTheirPitch) {
    struct Case {
        engine::Wave wave;
        std::array<float, 4> partials;
    };
    for (const Case& c :
         {Case{engine::Wave::Sine, {1, 0, 0, 0}}, Case{engine::Wave::Sine, {1, 0.3f, 0.1f, 0}},
          Case{engine::Wave::Triangle, {}}, Case{engine::Wave::Saw, {}},
          Case{engine::Wave::Square, {}}}) {
        Synth s(1.0f);
        s.Add(Tone{.duration = 1.0f, .freq = 440, .wave = c.wave, .partials = c.partials});
        // One second at 440 Hz holds about 440 upward crossings, and the tolerance covers the
        // buffer's edges. The partials of 0.3 and 0.1 must not add crossings of their own.
        EXPECT_NEAR(Crossings(s, 0, 1), 440, 2) << static_cast<int>(c.wave);
    }
    // A glide from 200 Hz to 800 Hz over the second: about 215 Hz in the first tenth, 747 Hz in
    // the last.
    Synth glide(1.0f);
    glide.Add(Tone{.duration = 1.0f, .freq = 200, .freqEnd = 800});
    // The figures fit a glide by equal ratios: 200 * 4^0.05 is about 214 Hz in the middle of the
    // first tenth, or some 21.5 crossings in 0.1 s. A straight-line glide would average 770 Hz in
    // the last tenth, and its 77 crossings would miss the 74.7 expected below.
    EXPECT_NEAR(Crossings(glide, 0, 0.1), 21.5, 2);
    EXPECT_NEAR(Crossings(glide, 0.9, 1.0), 74.7, 2);
}

TEST(Synth, TheLoudnessFollowsTheEnvelope) {
    const Envelope env{.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f};
    struct Case {
        float t, level;
    };
    // The level climbs to 1 at 0.1 s, falls to 0.5 at 0.2 s, holds, and fades from 0.8 s to 1.0 s,
    // because the release lies inside the duration. So 0.15 is halfway through the decay (0.75)
    // and 0.9 halfway through the release (0.25). A time before the start gives 0.
    for (const Case& c : {Case{-0.1f, 0}, Case{0.05f, 0.5f}, Case{0.1f, 1}, Case{0.15f, 0.75f},
                          Case{0.5f, 0.5f}, Case{0.9f, 0.25f}, Case{1.0f, 0}}) {
        EXPECT_NEAR(env.Level(c.t, 1.0f), c.level, 1e-5) << c.t;
    }
    // Rendered, the peak of each part of a sustained tone follows too.
    Synth s(1.0f);
    s.Add(Tone{.duration = 1.0f, .freq = 500, .amplitude = 1, .env = env});
    // Indexes samples directly without a stride, so it fits a mono buffer only.
    auto peak = [&](double from, double to) {
        float p = 0;
        for (auto i = static_cast<std::size_t>(from * kRate);
             i < static_cast<std::size_t>(to * kRate); ++i) {
            p = std::max(p, std::fabs(s.samples()[i]));
        }
        return p;
    };
    EXPECT_NEAR(peak(0.09, 0.11), 1.0f, 0.02f);
    EXPECT_NEAR(peak(0.4, 0.6), 0.5f, 0.02f);
    // At 0.99 s the release has 0.01 of its 0.2 s left, so the level is at most 0.5 * 0.05 =
    // 0.025.
    EXPECT_LT(peak(0.99, 1.0), 0.05f);
}

TEST(Synth, PanPlacesAToneInTheStereoField) {
    Synth s(0.2f, 2);
    s.Add(Tone{.duration = 0.2f, .freq = 300, .pan = -1});
    // 300 Hz for 0.2 s gives about 60 crossings on the left, while the right channel must have
    // none.
    EXPECT_GT(Crossings(s, 0, 0.2, 0), 50);
    EXPECT_EQ(Crossings(s, 0, 0.2, 1), 0);
}

TEST(Synth, WithWrappingWhatRunsPastTheEndContinuesAtTheStart) {
    for (bool wrap : {false, true}) {
        Synth s(1.0f);
        s.SetWrap(wrap);
        // The tone spans 0.9 s to 1.1 s in a one-second buffer, so half of it runs past the end.
        // At 1000 Hz that half is worth about 100 crossings, found at the start with wrapping on
        // and dropped with it off.
        s.Add(Tone{
            .start = 0.9f, .duration = 0.2f, .freq = 1000, .env = {.attack = 0, .release = 0}});
        EXPECT_EQ(Crossings(s, 0, 0.1) > 90, wrap);
        EXPECT_GT(Crossings(s, 0.9, 1.0), 90);
    }
}

TEST(Synth, ALoopCrossfadeLeavesNoSeam) {
    Synth s(1.0f, 2, 5);
    s.Add(NoiseBurst{.duration = 1.0f,
                     .env = {.attack = 0, .release = 0},
                     .filter = FilterKind::Lowpass,
                     .cutoff = 800,
                     .decorrelated = true});
    // Copied first, because the crossfade shortens the buffer and the checks need the frames
    // beyond the new end.
    const std::vector<float> before = s.samples();
    s.LoopCrossfade(0.25f);
    // The quarter second used for the fade is taken off the length, leaving three quarters of a
    // second. With two channels, index length * 2 is the left sample of the first frame cut off.
    const std::size_t length = kRate - kRate / 4;
    ASSERT_EQ(s.frames(), length);
    // Playing on from the last frame, the loop's first frame is the one that followed it.
    EXPECT_EQ(s.samples()[0], before[length * 2]);
    EXPECT_EQ(s.samples()[1], before[length * 2 + 1]);
    EXPECT_EQ(s.samples()[length * 2 - 1], before[length * 2 - 1]);
}

TEST(Synth, RenderingIsDeterministicPerSeed) {
    auto render = [](std::uint32_t seed) {
        Synth s(0.1f, 1, seed);
        s.Add(NoiseBurst{.duration = 0.1f});
        return s.samples();
    };
    EXPECT_EQ(render(3), render(3));
    // The seed is the sole difference between these renders, so equal seeds must match sample for
    // sample.
    EXPECT_NE(render(3), render(4));
}

TEST(Synth, FiltersShapeNoise) {
    auto rate = [](FilterKind kind, float cutoff) {
        // The same seed is used for each filter, so the crossing counts differ through the filter
        // alone. More crossings mean more high-frequency content.
        Synth s(0.5f, 1, 9);
        s.Add(NoiseBurst{.duration = 0.5f,
                         .env = {.attack = 0, .release = 0},
                         .filter = kind,
                         .cutoff = cutoff});
        return Crossings(s, 0, 0.5);
    };
    EXPECT_LT(rate(FilterKind::Lowpass, 200), rate(FilterKind::Bandpass, 2000));
    EXPECT_LT(rate(FilterKind::Bandpass, 2000), rate(FilterKind::Highpass, 8000));
}

TEST(Synth, ShapingKeepsTheBufferInRange) {
    Synth s(0.2f);
    s.Add(Tone{.duration = 0.2f, .freq = 100, .amplitude = 3});
    // An amplitude of 3 starts well outside the range, so the saturation has real work to do
    // before the peak is checked.
    s.Saturate(2);
    EXPECT_LE(s.Peak(), 1.0f + 1e-6f);
    s.Normalize(0.5f);
    EXPECT_NEAR(s.Peak(), 0.5f, 1e-6);
    Synth silent(0.1f);
    // Silence has no peak to scale from, and it must stay at 0.
    silent.Normalize(0.5f);
    EXPECT_EQ(silent.Peak(), 0);
    auto clip = s.ToClip("shaped");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames(), s.frames());
    EXPECT_EQ(clip->name(), "shaped");
}

}  // namespace

TEST(Synth, SilentModeKeepsLengthsAndLeavesEarlierBuffersWhole) {
    Synth before(0.5f, 2, 3);  // made with sound: it keeps it
    // The switch is static and affects synths made while it is on, so the order of these
    // constructions matters.
    Synth::SetSilent(true);
    Synth quiet(1.0f, 2, 3);
    Tone tone;
    tone.duration = 0.5f;
    for (Synth* s : {&before, &quiet}) {
        s->Add(tone);
        // The first pass mixes a buffer into itself, the second mixes sound into a buffer made in
        // silent mode.
        s->Mix(before, 0.5f);
        s->Filter(FilterKind::Lowpass, 2000);
        s->Normalize(0.9f);
    }
    // Even without samples the length is tracked: 1.0 s less the 0.25 s fade leaves the 0.75 s
    // expected of the clip.
    quiet.LoopCrossfade(0.25f);
    // Shared by all synths, so it must be switched off again or later tests would render nothing.
    Synth::SetSilent(false);
    EXPECT_GT(before.Peak(), 0.5f);
    const auto clip = quiet.ToClip("quiet");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames(), static_cast<std::size_t>(0.75 * Synth::kSampleRate));
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->Peak(), 0.0f);
    quiet.Add(tone);  // the mode is off again: still nothing lands in a buffer without samples
    EXPECT_EQ(quiet.ToClip("still quiet")->Peak(), 0.0f);
}
