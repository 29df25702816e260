// The sound channels and cues, on the silent back end and the engine's virtual clock.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/match/GoalKeeper.h"
#include "game/match/MatchTemplates.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/GameSounds.h"
#include "game/presentation/MatchSounds.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"

namespace {

using Channel = SoundManager::Channel;
// The tests that loop over this list check just the channels named in it, and the mute test
// expects all seven to be playing at once, so a new channel has to be added here as well.
constexpr Channel kAllChannels[] = {Channel::Music,  Channel::Ball,     Channel::Effects,
                                    Channel::Shield, Channel::Audience, Channel::Ambience,
                                    Channel::Clock};

// The order of the members matters. Members are destroyed in reverse, so the engine goes before
// the store, and the two references at the end are set from an engine that already exists.
class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a new fixture and so an empty store of its own, put in place before the
        // test makes a manager. A mute saved by one test cannot reach the next.
        store = engine::KeyValueStore::OpenInMemory();
        engine::Prefs::Use(store.get());
    }
    // Prefs was given a bare pointer, while the fixture owns the store. TearDown runs before the
    // members are destroyed, so the pointer is cleared while the store is still alive.
    void TearDown() override { engine::Prefs::Use(nullptr); }

    // Called again and again within a test, mostly through On(), so the tests depend on Create()
    // handing back the manager that is already there. It also means that merely looking at a
    // channel with On() brings a manager into being.
    SoundManager& Manager() { return SoundManager::Create(); }
    engine::AudioSource& On(Channel channel) { return *Manager().Source(channel); }
    // Counts by isPlaying(), which stays true for a channel held by the mute, so a paused channel
    // counts as playing.
    int PlayingChannels() {
        int n = 0;
        for (Channel c : kAllChannels) {
            n += On(c).isPlaying() ? 1 : 0;
        }
        return n;
    }
    // Frames of 1/100 s, so positions come out exact enough to compare.
    void Run(double seconds) { engine.RunFor(seconds, 0.01f); }

    std::unique_ptr<engine::KeyValueStore> store;
    engine::Engine engine;
    GameSession& session = engine.AddSystem<GameSession>();
    engine::AudioSystem& audio = engine.AddSystem<engine::AudioSystem>(engine::AudioBackend::Null);
};

TEST_F(SoundFixture, EachCuePlaysItsClipOnItsChannel) {
    using Slot = std::function<SoundManager::Clip(const SoundManager&)>;
    // The clip is a function of the manager, not a pointer, because the table is filled in before
    // the manager is created. It is looked up when the row is checked.
    struct Cue {
        const char* line;
        std::function<void()> play;
        Channel channel;
        Slot clip;
        bool loop;
    };
    const Cue cues[] = {
        {"sound: button", GameSFX::PlayerButtonSound, Channel::Effects,
         [](auto& m) { return m.Button_AudioClip; }, false},
        {"sound: kick", GameSFX::KickSound, Channel::Ball, [](auto& m) { return m.kickAudio; },
         false},
        {"sound: slide", GameSFX::SlideSound, Channel::Effects,
         [](auto& m) { return m.slideAudio; }, false},
        {"sound: enemy hit", GameSFX::EnemyHitSound, Channel::Effects,
         [](auto& m) { return m.enemyHitAudio; }, false},
        {"sound: goal hit", GameSFX::GoalHitAudio, Channel::Effects,
         [](auto& m) { return m.goalHitAudio; }, false},
        {"sound: whistle", GameSFX::WhistleSound, Channel::Effects,
         [](auto& m) { return m.whistleAudio; }, false},
        {"sound: clock tick on", [] { GameSFX::ClockTickSound(true); }, Channel::Clock,
         [](auto& m) { return m.clockTickAudio; }, true},
        {"sound: power snatch", GameSFX::PowerSnatchSound, Channel::Effects,
         [](auto& m) { return m.powerSnatchAudio; }, false},
        {"sound: freeze", GameSFX::FreezeSound, Channel::Effects,
         [](auto& m) { return m.freezeAudio; }, false},
        {"sound: tornado", GameSFX::TornadoSound, Channel::Effects,
         [](auto& m) { return m.tornadoAudio; }, false},
        {"sound: bomb", GameSFX::BombSound, Channel::Effects, [](auto& m) { return m.bombAudio; },
         false},
        {"sound: shield", GameSFX::SheildSound, Channel::Shield,
         [](auto& m) { return m.shieldAudio; }, false},
        {"sound: coin", GameSFX::PlayCoinSound, Channel::Effects,
         [](auto& m) { return m.coinAudio; }, false},
        {"sound: ambience", GameSFX::AmbienceSound, Channel::Ambience,
         [](auto& m) { return m.ambienceAudio; }, true},
        {"sound: crowd cheer", GameSFX::CrowdCheeringSound, Channel::Audience,
         [](auto& m) { return m.crowdCheeringAudio; }, false},
        {"sound: crowd groan", GameSFX::CrowdDisapSound, Channel::Audience,
         [](auto& m) { return m.crowdDisappAudio; }, false},
        {"sound: music on", [] { GameSFX::SetBGMusic(true); }, Channel::Music,
         [](auto& m) { return m.backgroundMusic(); }, true},
    };
    SoundManager& manager = Manager();
    for (const Cue& cue : cues) {
        SCOPED_TRACE(cue.line);
        // No time passes between rows, so without this the sounds of earlier rows, loops such as
        // the clock tick above all, would still be playing and the count of one below would fail.
        for (Channel c : kAllChannels) {
            On(c).Stop();
        }
        // Declared inside the loop so that each row has a capture of its own and its line has to
        // come from its own cue.
        engine::LogCapture log;
        cue.play();
        const engine::AudioSource& source = On(cue.channel);
        // Checked first because a missing clip on both sides would compare equal in the next check
        // and pass.
        ASSERT_NE(cue.clip(manager), nullptr);
        EXPECT_EQ(source.clip(), cue.clip(manager));
        EXPECT_TRUE(source.isPlaying());
        EXPECT_EQ(source.loop(), cue.loop);
        EXPECT_EQ(PlayingChannels(), 1) << "one cue, one channel";
        EXPECT_TRUE(log.Contains(cue.line));
    }
}

TEST_F(SoundFixture, AnEffectCutsOffTheOnePlayingAndAClickRestartsAClick) {
    Manager();
    GameSFX::WhistleSound();
    // Puts the whistle part of the way in, so the position of 0 checked below belongs to the click
    // and is not left over from the whistle.
    Run(0.2);
    GameSFX::PlayerButtonSound();
    engine::AudioSource& effects = On(Channel::Effects);
    EXPECT_EQ(effects.clip(), Manager().Button_AudioClip) << "the whistle is cut off";
    EXPECT_EQ(effects.time(), 0);
    // Two frames move the first click off 0. Without them a click that was ignored and one that
    // started over would look the same.
    Run(0.02);
    GameSFX::PlayerButtonSound();
    EXPECT_TRUE(effects.isPlaying());
    EXPECT_EQ(effects.time(), 0) << "the second click starts over";
}

TEST_F(SoundFixture, AKickDoesNotRestartOneStillSounding) {
    SoundManager& manager = Manager();
    GameSFX::KickSound();
    // The second kick comes 0.1 s into the first. A restart would put the position back to 0, so
    // reading 0.1 shows that the second one was dropped.
    Run(0.1);
    GameSFX::KickSound();
    engine::AudioSource& ball = On(Channel::Ball);
    EXPECT_NEAR(ball.time(), 0.1, 1e-6);
    // The kick is already 0.1 s in, so running its whole length again takes it past its end. Only
    // then does the next kick start from 0.
    Run(manager.kickAudio->length());
    EXPECT_FALSE(ball.isPlaying());
    GameSFX::KickSound();
    EXPECT_TRUE(ball.isPlaying());
    EXPECT_EQ(ball.time(), 0);
}

TEST_F(SoundFixture, TheClockTickLoopsWhileOnAndStoppingItIdleIsHarmless) {
    Manager();
    // Opened after the manager is made, so only what the idle stop itself logs is counted.
    engine::LogCapture log;
    GameSFX::ClockTickSound(false);
    engine::AudioSource& clock = On(Channel::Clock);
    EXPECT_FALSE(clock.isPlaying());
    EXPECT_EQ(log.CountAt(engine::LogLevel::Warning) + log.CountAt(engine::LogLevel::Error), 0);

    GameSFX::ClockTickSound(true);
    Run(2.5);  // one tick a second
    EXPECT_TRUE(clock.isPlaying());
    // The tick is one second long, so after 2.5 s it has wrapped twice and stands at 2.5 - 2 =
    // 0.5.
    EXPECT_NEAR(clock.time(), 0.5, 1e-6);
    GameSFX::ClockTickSound(false);
    EXPECT_FALSE(clock.isPlaying());
}

TEST_F(SoundFixture, MusicAlreadyPlayingIsNotRestarted) {
    SoundManager& manager = Manager();
    GameSFX::SetBGMusic(true);
    Run(1.0);
    // Both ways of asking for the music are tried on music that is already playing, the cue and
    // the manager's own method. Either one restarting it would lose the 1.0 s checked below.
    GameSFX::SetBGMusic(true);
    manager.Play_BackGroundMusic();
    engine::AudioSource& music = On(Channel::Music);
    EXPECT_NEAR(music.time(), 1.0, 1e-6);
    // Starting 1.0 s in, a further full length passes the end of the clip, so it can still be
    // playing only if it went round.
    Run(manager.backgroundMusic()->length());
    EXPECT_TRUE(music.isPlaying()) << "the music loops";
    GameSFX::SetBGMusic(false);
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(SoundFixture, MutingPausesEveryChannelWhereItIsAndUnmutingResumesThem) {
    Manager();
    // One cue for each of the seven channels. Two cues on the same channel would cut each other
    // off and leave the count short.
    GameSFX::SetBGMusic(true);
    GameSFX::KickSound();
    GameSFX::WhistleSound();
    GameSFX::SheildSound();
    GameSFX::CrowdCheeringSound();
    GameSFX::AmbienceSound();
    GameSFX::ClockTickSound(true);
    Run(0.05);
    ASSERT_EQ(PlayingChannels(), 7);

    SoundManager::PauseAllAudio(true);
    // Takes the Effects channel over from the whistle, which is why that channel is expected at 0
    // below while the others stay at 0.05.
    GameSFX::PlayerButtonSound();  // asked for while muted: waits at its start
    Run(3.0);
    EXPECT_TRUE(audio.paused());
    for (Channel c : kAllChannels) {
        SCOPED_TRACE(SoundManager::ChannelName(c));
        // A muted channel still reports that it is playing. The mute holds its position and does
        // not stop it.
        EXPECT_TRUE(On(c).isPlaying());
        EXPECT_NEAR(On(c).time(), c == Channel::Effects ? 0.0 : 0.05, 1e-6);
    }
    SoundManager::PauseAllAudio(false);
    Run(0.02);
    for (Channel c : kAllChannels) {
        SCOPED_TRACE(SoundManager::ChannelName(c));
        // Each channel goes on from where it was held: 0.05 + 0.02 = 0.07, and the click that
        // waited at its start reaches 0 + 0.02.
        EXPECT_NEAR(On(c).time(), c == Channel::Effects ? 0.02 : 0.07, 1e-6);
    }
}

TEST_F(SoundFixture, TheSavedMuteIsAppliedWhenTheManagerAppears) {
    // Saved before the manager exists, because its creation has to pick the setting up. Once it is
    // there, the test has a changed setting applied through ApplySavedMute().
    GameConstants::SetSoundMute(true);
    Manager();
    EXPECT_TRUE(audio.paused());
    GameConstants::SetSoundMute(false);
    SoundManager::ApplySavedMute();
    EXPECT_FALSE(audio.paused());
}

TEST_F(SoundFixture, TheManagerAndItsChannelsOutliveSceneLoadsAndASecondOneRemovesItself) {
    engine.scenes().Register("Menus", [](engine::Engine&) {});
    engine.scenes().Register("Match", [](engine::Engine& e) {
        // A scene that brings its own sound manager, as a copied scene might.
        e.CreateObject("Another SoundManager").AddComponent<SoundManager>();
    });
    // A scene is loaded before the manager is made, so the manager is born inside a scene that the
    // later load replaces.
    engine.scenes().LoadScene("Menus");
    SoundManager& manager = Manager();
    for (Channel c : kAllChannels) {
        EXPECT_EQ(manager.Source(c)->gameObject().name(), SoundManager::ChannelName(c));
        // The channels are children of the manager's object, so they share its fate when a scene
        // is replaced.
        EXPECT_EQ(manager.Source(c)->transform().parent(), &manager.transform());
    }
    GameSFX::SetBGMusic(true);
    Run(0.5);

    engine.scenes().LoadScene("Match");
    // Gives the second manager frames in which to go. The same 0.1 s carries the music from 0.5 to
    // the 0.6 expected below.
    Run(0.1);
    EXPECT_EQ(SoundManager::instance(), &manager);
    // The whole object has to disappear, not just its component.
    EXPECT_EQ(engine.Find("Another SoundManager"), nullptr);
    EXPECT_NEAR(On(Channel::Music).time(), 0.6, 1e-6) << "the music plays on through the load";
    EXPECT_EQ(audio.Channels().size(), 1u) << "only the music channel has played yet";
}

// Neither Manager() nor On() may be used here, since both would create the manager that has to be
// absent. The audio system is asked for its playing count instead.
TEST_F(SoundFixture, WithoutAManagerTheCuesOnlyLog) {
    engine::LogCapture log;
    GameSFX::WhistleSound();
    GameSFX::KickSound();
    GameSFX::ClockTickSound(true);
    GameSFX::SetBGMusic(true);
    EXPECT_TRUE(log.Contains("sound: whistle"));
    EXPECT_TRUE(log.Contains("sound: music on"));
    EXPECT_EQ(audio.PlayingCount(), 0);
    EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 0);
}

TEST_F(SoundFixture, AMatchIsHeardThroughItsCuesWhileMatchSoundsListens) {
    SoundManager& manager = Manager();
    engine.CreateObject("MatchEvents").AddComponent<MatchEvents>();
    auto& sounds = engine.CreateObject("MatchSounds").AddComponent<MatchSounds>();
    engine::LogCapture log;
    MatchEvents::CueNow(MatchCue::Whistle);
    // The whistle and the tick use different channels, so both can still be checked after the
    // second cue.
    MatchEvents::CueNow(MatchCue::ClockTickOn);
    EXPECT_TRUE(log.Contains("sound: whistle"));
    EXPECT_TRUE(On(Channel::Clock).isPlaying());
    EXPECT_EQ(On(Channel::Effects).clip(), manager.whistleAudio);
    // The cue is still sent, but nobody passes it on to the sound functions, so even their log
    // line is missing.
    sounds.SetEnabled(false);
    MatchEvents::CueNow(MatchCue::Kick);
    EXPECT_FALSE(log.Contains("sound: kick")) << "not listening any more";
}

TEST_F(SoundFixture, TheBallOfAMatchSoundsTheKeepersClearances) {
    Manager();
    engine.AddSystem<engine::PhysicsWorld>();
    MatchTemplates::Register();
    engine.CreateObject("MatchEvents").AddComponent<MatchEvents>();
    engine.CreateObject("MatchSounds").AddComponent<MatchSounds>();
    Run(0.05);  // the ball comes later, with the driver's spawn
    // The ball is 0.65 along and 0.22 up from the keeper placed below, about 0.69 away and so
    // within his ballShootDistance of 1.0 from the first frame.
    engine::Ref<engine::GameObject> ball = engine::Instantiate("Ball", {-7.9f, 0.22f, 0});
    ASSERT_TRUE(ball);
    engine::GameObject& keeper = engine.CreateObject("Keeper");
    keeper.transform().SetPosition({-8.55f, 0, 0});
    keeper.AddComponent<GoalKeeper>().ballShootDistance = 1.0f;
    engine::LogCapture log;
    Run(0.02);
    // This kick is heard from a source on the ball itself, not from the manager's Ball channel, so
    // On() would look in the wrong place.
    auto* sound = ball->GetComponent<engine::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->clip(), GameSounds::Shared().kick);
    EXPECT_TRUE(sound->isPlaying()) << "the keeper cleared it at once";
    EXPECT_EQ(log.CountAt(engine::LogLevel::Warning), 0);
}

// A plain test without the fixture: the clips can be had with no engine, store or manager.
TEST(GameSounds, EveryClipIsSynthesisedAudibleAndInRange) {
    const GameSounds& sounds = GameSounds::Shared();
    // A set drops duplicates, so its size matches the number of clips only if no two share a name.
    std::set<std::string> names;
    for (const auto& clip : sounds.All()) {
        ASSERT_NE(clip, nullptr);
        SCOPED_TRACE(clip->name());
        names.insert(clip->name());
        EXPECT_GT(clip->length(), 0.04);
        EXPECT_GT(clip->Peak(), 0.3f);
        EXPECT_LE(clip->Peak(), 1.0f);
    }
    EXPECT_EQ(names.size(), sounds.All().size()) << "every clip has its own name";
    // The loops: one tick a second, an eight-bar tune at 100 beats a minute.
    EXPECT_DOUBLE_EQ(sounds.clockTick->length(), 1.0);
    // Eight bars of four beats are 32 beats, and at 100 a minute a beat lasts 0.6 s: 32 x 0.6 =
    // 19.2.
    EXPECT_NEAR(sounds.bgMusic->length(), 19.2, 1e-3);
    EXPECT_EQ(sounds.bgMusic->channels(), 2);
    EXPECT_EQ(&GameSounds::Shared(), &sounds);
}

}  // namespace
