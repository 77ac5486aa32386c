/*
 * Checks the player of the game's sounds against a recorder that stands in for the audio output.
 * Each test spawns a player from a list of kinds and clips, and most step engine and recorder
 * together, then read from the recorder which clips were started and how their voices stand. The
 * engine, the output, the listener's volume and the log sink are shared by the whole process, so
 * SetUp puts them into a known state. The argument of MuteSound says whether sound is wanted:
 * false mutes, true unmutes.
 */
#include "audio/MainAudio.h"
#include "engine/EngineCore.h"
#include "engine/RecordingAudio.h"
#include "platform/Audio.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr float kStep = 1.0f / 60.0f;

std::shared_ptr<const AudioClip> Clip(const std::string& name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    // The samples are all zero, as the tests look at events, volumes and positions and not at the
    // sound. Only the length counts: seconds times the clip's own rate, cut to a whole number.
    clip->samples.assign(size_t(seconds * float(clip->sampleRate)), 0.0f);
    return clip;
}

class MainAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineCore::Reset();
        SetAudio(&audio);
        // Muting works through this volume, which outlives a test, so each one starts from full.
        AudioListener::SetVolume(1.0f);
        Log::SetSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override {
        // The engine is emptied while `audio` still exists. The sink captures `this`, so it has to
        // be replaced before the fixture is gone.
        EngineCore::Reset();
        Log::SetSink({});
    }

    // The player with a clip for each kind the game plays, made as the scene makes it.
    MainAudio& Spawn(std::vector<InputAudio> list) {
        // The lambda holds its own copy of the list and fills listInputAudio right after Add, so
        // the list is in place before Spawn returns and before any frame runs.
        Template t([list](Transform* parent) -> SceneObject& {
            SceneObject& o = Objects::Create("Audio", parent);
            o.Add<MainAudio>().listInputAudio = list;
            return o;
        });
        return *Objects::Spawn(t).Get<MainAudio>();
    }
    MainAudio& SpawnGameList() {
        // The loop's 12 s outlast the frames a test runs, so its position never wraps back to the
        // start.
        return Spawn({{TypeAudio::SoundScore, Clip("score", 0.6f)},
                      {TypeAudio::SoundClick, Clip("click", 0.04f)},
                      {TypeAudio::SoundStop, Clip("crash", 0.7f)},
                      {TypeAudio::SoundDown, Clip("swoosh", 0.18f)},
                      {TypeAudio::SoundBG, Clip("bg", 12.0f)}});
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // The engine goes first, so a sound that starts in this frame is already known to the
            // recorder when its time moves on.
            EngineCore::Get().RunFrame(kStep);
            audio.Advance(kStep);
        }
    }
    // Takes the first event that names the clip, which is enough while a kind keeps one voice
    // through its restarts. Without an event the result is -1, so tests ask for a clip only once
    // it has been started.
    int VoiceOf(const std::string& clip) const {
        for (const auto& e : audio.Events()) {
            if (e.clip == clip) {
                return e.voice;
            }
        }
        return -1;
    }
    // Restarts count as plays, which tells a loop that went on from one that began again.
    int Plays(const std::string& clip) const {
        return int(std::count_if(audio.Events().begin(), audio.Events().end(), [&](const auto& e) {
            return e.kind == RecordingAudio::EventKind::Play && e.clip == clip;
        }));
    }

    RecordingAudio audio;
    std::vector<std::string> logLines;
};
} // namespace

TEST_F(MainAudioTest, PublishedAtCreationAndBackgroundLoopStartsOnTheFirstFrame) {
    MainAudio& player = SpawnGameList();
    EXPECT_EQ(MainAudio::Main(), &player);
    EXPECT_EQ(Plays("bg"), 0);
    Frame();
    ASSERT_EQ(Plays("bg"), 1);
    const RecordingAudio::Voice* bg = audio.Find(VoiceOf("bg"));
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->loop);
    // The list carries no volumes; they are the player's own: 0.6 for the loop, 0.2 for the score
    // and the full 1.0 for the click.
    EXPECT_FLOAT_EQ(bg->volume, 0.6f);

    player.PlaySound(TypeAudio::SoundScore);
    player.PlaySound(TypeAudio::SoundClick);
    EXPECT_FLOAT_EQ(audio.Find(VoiceOf("score"))->volume, 0.2f);
    EXPECT_FLOAT_EQ(audio.Find(VoiceOf("click"))->volume, 1.0f);
    EXPECT_FALSE(audio.Find(VoiceOf("click"))->loop);
}

TEST_F(MainAudioTest, MuteSoundOnAFreshPlayerKeepsSoundOn) {
    MainAudio& player = SpawnGameList();
    // True asks for sound, which a new player already has, so nothing may change.
    player.MuteSound(true);
    EXPECT_FALSE(player.isMute);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 1.0f);
}

TEST_F(MainAudioTest, PlayWhileMutedStartsNothingAndQueuesNothing) {
    MainAudio& player = SpawnGameList();
    Frame();
    player.MuteSound(false);
    EXPECT_TRUE(player.isMute);
    player.PlaySound(TypeAudio::SoundClick);
    player.MuteSound(true);
    // A click kept back during the mute would come out in this frame, now that sound is on again.
    Frame();
    EXPECT_EQ(Plays("click"), 0);
    player.PlaySound(TypeAudio::SoundClick);
    EXPECT_EQ(Plays("click"), 1);
}

TEST_F(MainAudioTest, MutedLoopKeepsRunningSilentlyAndIsHeardAgainWithoutRestart) {
    MainAudio& player = SpawnGameList();
    Frame();
    const int bg = VoiceOf("bg");
    Frame(30);
    player.MuteSound(false);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.0f);
    EXPECT_FALSE(audio.Audible(bg));
    Frame(60);
    ASSERT_TRUE(audio.Find(bg)->playing);
    // 1 + 30 + 60 frames make about 1.5 s, of which only some 0.5 s came before the mute. A
    // position past 1 s therefore shows that the loop ran on in silence.
    const float position = audio.Find(bg)->position;
    EXPECT_GT(position, 1.0f);
    player.MuteSound(true);
    EXPECT_TRUE(audio.Audible(bg));
    EXPECT_FLOAT_EQ(audio.Find(bg)->position, position);
    EXPECT_EQ(Plays("bg"), 1);
}

TEST_F(MainAudioTest, SameKindRestartsAndDifferentKindsSoundTogether) {
    MainAudio& player = SpawnGameList();
    Frame();
    player.PlaySound(TypeAudio::SoundScore);
    // Six frames are 0.1 s into a 0.6 s clip, so the second play meets the first still sounding.
    // No frame follows that play, hence a position of exactly 0.
    Frame(6);
    player.PlaySound(TypeAudio::SoundScore);
    EXPECT_EQ(Plays("score"), 2);
    EXPECT_FLOAT_EQ(audio.Find(VoiceOf("score"))->position, 0.0f);
    player.PlaySound(TypeAudio::SoundClick);
    EXPECT_TRUE(audio.Find(VoiceOf("score"))->playing);
    EXPECT_TRUE(audio.Find(VoiceOf("click"))->playing);
    EXPECT_NE(VoiceOf("score"), VoiceOf("click"));
}

TEST_F(MainAudioTest, StopBGSoundStopsOnlyTheLoop) {
    MainAudio& player = SpawnGameList();
    Frame();
    // A one-shot is sounding when the loop is stopped, to show that the stop reaches one voice and
    // not the whole output.
    player.PlaySound(TypeAudio::SoundStop);
    player.StopBGSound();
    EXPECT_FALSE(audio.Find(VoiceOf("bg"))->playing);
    EXPECT_TRUE(audio.Find(VoiceOf("crash"))->playing);
}

TEST_F(MainAudioTest, ConfigurationErrorsAreReportedAndPlayReturns) {
    MainAudio& player = Spawn({{TypeAudio::SoundBG, Clip("bg", 1.0f)},
                               {TypeAudio::SoundClick, Clip("click", 0.1f)},
                               {TypeAudio::SoundClick, Clip("other", 0.1f)}});
    // The double entry is logged at creation, before any frame. The first of the two stays in use:
    // "click" is played below and "other" is not.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("listed twice"), std::string::npos);
    // No SoundScore configured: the first frame reports it and goes on.
    Frame();
    EXPECT_EQ(Plays("bg"), 1);
    player.PlaySound(TypeAudio::SoundDown);
    player.PlaySound(TypeAudio::SoundClick);
    EXPECT_EQ(Plays("click"), 1);
    EXPECT_EQ(Plays("other"), 0);
    // One line is for the score in the first frame, the other for SoundDown; neither kind is in
    // the list.
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& l) { return l.find("no clip") != l.npos; }),
              2);
}

TEST_F(MainAudioTest, DestroyedPlayerIsNoLongerPublished) {
    MainAudio& player = SpawnGameList();
    // Main() is asked only after a full frame has followed the Destroy, and `player` is not
    // touched again from here on.
    Objects::Destroy(player.Owner());
    Frame();
    EXPECT_EQ(MainAudio::Main(), nullptr);
}
