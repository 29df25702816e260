// Playback state on the null back end, driven by the engine's virtual clock.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;

// A clip of the given length: a quiet ramp, so it is not silent.
engine::AudioClipPtr Clip(const char* name, double seconds, int channels = 1) {
    // The cast drops any fraction of a frame. A length of 0 gives a clip without samples, which
    // the bad-input test relies on.
    const auto frames = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Rises from 0 to 0.099 and starts over every 100 samples, far from full scale.
        samples[i] = 0.1f * static_cast<float>(i % 100) / 100.0f;
    }
    return AudioClip::Create(name, std::move(samples), channels);
}

class AudioFixture : public ::testing::Test {
protected:
    // Puts each source on an object of its own. The engine owns both, so the reference is good
    // only until the object is destroyed.
    AudioSource& Source(const char* name, const engine::AudioClipPtr& clip, bool loop = false) {
        AudioSource& s = engine.CreateObject(name).AddComponent<AudioSource>();
        s.SetClip(clip);
        s.SetLoop(loop);
        return s;
    }
    // Frames of 1/100 s, so positions come out exact enough to compare.
    void Run(double seconds) { engine.RunFor(seconds, 0.01f); }

    // Must stay above audio, whose initializer calls it. Sharing its name with the namespace does
    // no harm: a name before "::" is never looked up as a variable, so engine::AudioBackend still
    // resolves.
    engine::Engine engine;
    AudioSystem& audio = engine.AddSystem<AudioSystem>(engine::AudioBackend::Null);
};

TEST_F(AudioFixture, AOneShotAdvancesOnRealTimeAndStopsAtItsEnd) {
    EXPECT_EQ(audio.backend(), engine::AudioBackend::Null);
    AudioSource& s = Source("once", Clip("half second", 0.5));
    engine::Time::SetTimeScale(0);  // a paused game does not hold sounds back
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_GE(s.channel(), 0);
    Run(0.3);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.3, 1e-6);
    // 0.3 + 0.25 passes the end at 0.5. The source then reports 0 again rather than staying at its
    // last position, and no longer counts as playing.
    Run(0.25);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0);
    EXPECT_EQ(audio.PlayingCount(), 0);
}

TEST_F(AudioFixture, ALoopWrapsAndStopsAtTheNextEndOnceLoopingIsSwitchedOff) {
    AudioSource& s = Source("loop", Clip("half second", 0.5), true);
    s.Play();
    // 1.2 s is two full passes of 0.5 s plus 0.2 s.
    Run(1.2);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.2, 1e-6);
    // Switching the loop off must not move the position: 0.2 + 0.25 gives 0.45, and the next 0.1 s
    // crosses the end and stops it.
    s.SetLoop(false);
    Run(0.25);
    EXPECT_NEAR(s.time(), 0.45, 1e-6);
    Run(0.1);
    EXPECT_FALSE(s.isPlaying());
    // And the other way round: looping switched on during a one-shot carries it past its end.
    s.Play();
    s.SetLoop(true);
    // 0.7 s runs past the end at 0.5 and leaves 0.2 s of the second pass.
    Run(0.7);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.2, 1e-6);
}

TEST_F(AudioFixture, PlayRestartsAndPauseHoldsThePosition) {
    AudioSource& s = Source("s", Clip("one second", 1.0));
    s.Play();
    Run(0.4);
    // Play on a source that is already playing goes back to the beginning at once, without waiting
    // for a frame.
    s.Play();
    EXPECT_EQ(s.time(), 0);
    Run(0.2);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    // Half a second passes while paused; UnPause must carry on from 0.2, so 0.1 s later the
    // position is 0.3 and not 0.8.
    Run(0.5);
    EXPECT_NEAR(s.time(), 0.2, 1e-6);
    s.UnPause();
    Run(0.1);
    EXPECT_NEAR(s.time(), 0.3, 1e-6);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0);
    s.UnPause();  // nothing to resume
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioFixture, AnotherClipStopsThePlayingOneTheSameClipDoesNot) {
    const auto a = Clip("a", 1.0);
    AudioSource& s = Source("s", a);
    s.Play();
    Run(0.2);
    // Setting the clip it already has leaves playback alone, so callers may repeat the call
    // without a restart.
    s.SetClip(a);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.2, 1e-6);
    s.SetClip(Clip("b", 1.0));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0);
}

TEST_F(AudioFixture, EverySourceHasItsOwnChannelAndAFreedChannelIsReused) {
    const auto clip = Clip("c", 1.0);
    AudioSource& a = Source("a", clip);
    AudioSource& b = Source("b", clip);
    a.Play();
    b.Play();
    EXPECT_NE(a.channel(), b.channel());
    Run(0.1);
    EXPECT_TRUE(a.isPlaying() && b.isPlaying()) << "sources do not cut each other off";
    // Read before the object is destroyed, because a must not be used after that.
    const int freed = a.channel();
    engine::Destroy(a.gameObject());
    // One frame passes between Destroy and the next Play, and the channel has to be free by then.
    Run(0.01);
    AudioSource& c = Source("c", clip);
    c.Play();
    EXPECT_EQ(c.channel(), freed);

    const auto channels = audio.Channels();
    // freed is used as an index below, so a wrong size must end the test here. The two entries are
    // for b and c, the latter in the channel a gave up.
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[static_cast<std::size_t>(freed)].object, "c");
    EXPECT_EQ(channels[static_cast<std::size_t>(freed)].clip, "c");
}

TEST_F(AudioFixture, TheGlobalPauseFreezesEverySourceUntilResumed) {
    AudioSource& once = Source("once", Clip("one second", 1.0));
    AudioSource& loop = Source("loop", Clip("half second", 0.5), true);
    AudioSource& held = Source("held", Clip("one second", 1.0));
    once.Play();
    loop.Play();
    held.Play();
    Run(0.2);
    // held is paused on its own before the global pause and late is started during it, so both
    // orders are covered.
    held.Pause();
    audio.SetPaused(true);
    AudioSource& late = Source("late", Clip("one second", 1.0));
    late.Play();  // waits at its beginning
    // Longer than the one-second clips, so a one-shot that was not frozen would have ended by now.
    Run(3.0);
    for (const AudioSource* s : {&once, &loop, &late}) {
        // Unlike Pause on the source itself, the global pause leaves isPlaying true.
        EXPECT_TRUE(s->isPlaying()) << s->gameObject().name() << ": still playing, only frozen";
    }
    EXPECT_NEAR(once.time(), 0.2, 1e-6);
    EXPECT_NEAR(loop.time(), 0.2, 1e-6);
    EXPECT_EQ(late.time(), 0);

    audio.SetPaused(false);
    Run(0.1);
    EXPECT_NEAR(once.time(), 0.3, 1e-6);
    EXPECT_NEAR(loop.time(), 0.3, 1e-6);
    EXPECT_NEAR(late.time(), 0.1, 1e-6);
    EXPECT_TRUE(held.isPaused()) << "a source paused on its own stays paused";
    EXPECT_NEAR(held.time(), 0.2, 1e-6);
}

TEST_F(AudioFixture, MutingSilencesWithoutStoppingTime) {
    AudioSource& s = Source("s", Clip("one second", 1.0));
    s.Play();
    // The system and the source are both muted, and the clock must run on under the two together.
    audio.SetMuted(true);
    s.SetMute(true);
    Run(0.3);
    EXPECT_TRUE(audio.muted());
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.3, 1e-6);
    // 0.3 + 0.8 is past the one-second end.
    Run(0.8);
    EXPECT_FALSE(s.isPlaying()) << "a muted one-shot still ends";
}

TEST_F(AudioFixture, ADisabledSourceFallsSilentAndRefusesToPlay) {
    AudioSource& s = Source("s", Clip("one second", 1.0));
    s.Play();
    // Playback ends within this call; no frame runs before the check.
    s.SetEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    engine::LogCapture log;
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(log.Contains("disabled or inactive"));
}

TEST_F(AudioFixture, BadInputIsRefusedWithAMessage) {
    engine::LogCapture log;
    AudioSource& s = Source("s", nullptr);
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(log.Contains("Play without a clip"));

    s.SetVolume(0.4f);
    // NaN is refused and the earlier 0.4 stays, while the out-of-range 7 further down is clamped
    // to 1.
    s.SetVolume(std::nanf(""));
    EXPECT_EQ(s.volume(), 0.4f);
    s.SetVolume(7);
    EXPECT_EQ(s.volume(), 1.0f);
    audio.SetVolume(std::nanf(""));
    EXPECT_EQ(audio.volume(), 1.0f);
    EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 2);

    // An empty clip plays and ends at once, looping or not.
    s.SetClip(Clip("empty", 0));
    s.SetLoop(true);
    s.Play();
    // A loop of zero length has nothing to wrap around, so a single frame must end it instead of
    // cycling forever.
    Run(0.01);
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSourceWithoutSystem, WarnsOnceAndNeverAdvances) {
    engine::Engine engine;
    engine::LogCapture log;
    AudioSource& s = engine.CreateObject("s").AddComponent<AudioSource>();
    s.SetClip(Clip("c", 0.1));
    s.Play();
    s.Pause();
    s.UnPause();
    // Ten times the clip's length: with no system to move it on, the source still reports playing
    // at position 0. Three calls were made above, yet the warning appears once.
    engine.RunFor(1.0);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0);
    EXPECT_EQ(log.Count("has no AudioSystem"), 1);
}

// The sound card path, on SDL's silent "dummy" driver: opens, plays and closes cleanly. Skipped
// where SDL cannot open even that.
TEST(AudioSystemSdl, OpensPlaysAndClosesOnTheDummyDriver) {
    // Has to come before the system is created, since SDL reads the variable when it opens audio.
    // The 1 overwrites an existing value, and the setting lasts for the rest of the process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Engine engine;
    AudioSystem& audio = engine.AddSystem<AudioSystem>(engine::AudioBackend::Sdl);
    // A card that cannot be opened shows up as a different back end, not as an exception or a null
    // system.
    if (audio.backend() != engine::AudioBackend::Sdl) {
        GTEST_SKIP() << "SDL audio is not available here";
    }
    AudioSource& a = engine.CreateObject("a").AddComponent<AudioSource>();
    AudioSource& b = engine.CreateObject("b").AddComponent<AudioSource>();
    a.SetClip(Clip("mono", 0.2));
    b.SetClip(Clip("stereo", 0.2, 2));
    a.Play();
    b.SetLoop(true);
    b.Play();
    // Pausing and resuming back to back must leave both sources playing on the open device.
    audio.SetPaused(true);
    audio.SetPaused(false);
    audio.SetMuted(true);
    // Outlasts the 0.2 s clips, so the one-shot a is over while the looping b has started again.
    engine.RunFor(0.3, 0.01f);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());

    // Only one sound card at a time: a second system falls back to the silent one.
    engine::LogCapture log;
    // Created while audio still holds the card. The log capture comes first because the warning is
    // issued during construction.
    AudioSystem second(engine::AudioBackend::Sdl);
    EXPECT_EQ(second.backend(), engine::AudioBackend::Null);
    EXPECT_TRUE(log.Contains("no sound output"));
}

// Opening the card in the background: sources play on the silent back end meanwhile, and the
// loops that play when the card arrives carry on there; a card that cannot open leaves the
// silent back end in place, with the same warning as a foreground open.
TEST(AudioSystemSdl, OpensInTheBackgroundWithoutLosingWhatPlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Engine engine;
    AudioSystem& audio = engine.AddSystem<AudioSystem>(engine::AudioBackend::Auto, true);
    // Right after a background open starts, the silent back end is the one in use.
    EXPECT_EQ(audio.backend(), engine::AudioBackend::Null);
    AudioSource& music = engine.CreateObject("music").AddComponent<AudioSource>();
    AudioSource& click = engine.CreateObject("click").AddComponent<AudioSource>();
    music.SetClip(Clip("loop", 0.2));
    music.SetLoop(true);
    music.Play();
    click.SetClip(Clip("click", 0.05));
    click.Play();
    // Completes the opening here; without it the checks below would depend on how quickly the card
    // opens.
    audio.FinishOpening();
    EXPECT_FALSE(audio.opening());
    engine.RunFor(0.3, 0.01f);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(click.isPlaying());
    // The click is over, yet both channels are still listed: the size is not the number of sources
    // playing.
    EXPECT_EQ(audio.Channels().size(), 2u);
    // Placed after the checks that hold on either back end. The rest needs the first system to
    // hold the card, so that the second is turned away.
    if (audio.backend() != engine::AudioBackend::Sdl) {
        GTEST_SKIP() << "SDL audio is not available here";
    }

    engine::LogCapture log;
    AudioSystem second(engine::AudioBackend::Auto, true);
    // The failed open is known only once this returns, so the back end and the warning are checked
    // afterwards.
    second.FinishOpening();
    EXPECT_EQ(second.backend(), engine::AudioBackend::Null);
    EXPECT_TRUE(log.Contains("no sound output"));
}

}  // namespace
