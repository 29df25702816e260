// Clip layout checks and the conversion to device format.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace {

using engine::AudioClip;

TEST(AudioClip, UnusableLayoutsAreRefusedWithAMessage) {
    struct Case {
        int channels;
        int rate;
        std::size_t samples;
    };
    // In turn: too many channels, no channels, a rate of zero, and 5 samples that cannot be split
    // into stereo pairs.
    for (const Case& c : {Case{3, 44100, 6}, Case{0, 44100, 4}, Case{1, 0, 4}, Case{2, 44100, 5}}) {
        engine::LogCapture log;
        EXPECT_EQ(AudioClip::Create("bad", std::vector<float>(c.samples), c.channels, c.rate),
                  nullptr);
        EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 1) << c.channels << " " << c.rate;
    }
}

TEST(AudioClip, NonFiniteSamplesAreSilenced) {
    engine::LogCapture log;
    const float inf = std::numeric_limits<float>::infinity();
    // The infinity has to become 0, not be clamped to -1 like an ordinary value that is too low.
    auto clip = AudioClip::Create("nan", {0.5f, std::nanf(""), -inf, -0.25f});
    ASSERT_NE(clip, nullptr);
    const std::vector<float> kept = clip->samples();
    const std::vector<float> expected{0.5f, 0, 0, -0.25f};
    ASSERT_EQ(kept.size(), expected.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_NEAR(kept[i], expected[i], 1.0f / 32767) << i;  // kept as 16-bit PCM
    }
    EXPECT_TRUE(log.Contains("2 non-finite samples"));
}

TEST(AudioClip, LengthAndStereoFrames) {
    // 88200 samples in two channels are 44100 frames, one second at the default rate.
    auto clip = AudioClip::Create("st", std::vector<float>(44100 * 2), 2);
    EXPECT_EQ(clip->frames(), 44100u);
    EXPECT_DOUBLE_EQ(clip->length(), 1.0);
    auto fromInt = AudioClip::FromInt16("i16", std::vector<std::int16_t>{-32768, 16384});
    // The lowest 16-bit value must map to exactly -1, so this comparison has no tolerance.
    EXPECT_EQ(fromInt->samples()[0], -1.0f);
    EXPECT_NEAR(fromInt->samples()[1], 0.5f, 1.0f / 32767);
    // 16-bit clips reach the device exactly as they came.
    EXPECT_EQ(fromInt->ToStereoInt16(), (std::vector<std::int16_t>{-32768, -32768, 16384, 16384}));
}

TEST(AudioClip, DeviceFormatDuplicatesMonoClipsAndResamples) {
    // Floats are scaled by 32767 and rounded: 0.5 gives 16383.5, hence 16384. -2 is clamped to -1
    // first and gives -32767. Each value appears twice, for left and right.
    auto mono = AudioClip::Create("m", {0.5f, -2.0f, 1.0f});
    EXPECT_EQ(mono->ToStereoInt16(),
              (std::vector<std::int16_t>{16384, 16384, -32767, -32767, 32767, 32767}));

    // Half the rate: twice the frames, the new ones halfway between.
    auto slow = AudioClip::Create("s", {0.0f, 0.5f}, 1, 22050);
    // Two frames become four, or 8 values in stereo. Index 2 is the left side of the inserted
    // frame, halfway between 0 and 16384; index 4 is the second original frame.
    const auto out = slow->ToStereoInt16(44100);
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[2], 8192);
    EXPECT_EQ(out[4], 16384);
    // No samples is a valid clip, not a refused one: Create must return an object here, and its
    // output is empty.
    EXPECT_TRUE(AudioClip::Create("e", {})->ToStereoInt16().empty());
}

}  // namespace
