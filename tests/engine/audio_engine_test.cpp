// The audio engine's front: what it traces, which ids it hands out, and
// what reaches the driver (the director's default, a recording one).
#include "engine/audio_engine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/recording_audio_driver.h"
#include "engine_fixture.h"

namespace {

class AudioEngineTest : public EngineTest {
protected:
    engine::AudioEngine& audio() { return director().audio(); }
    engine::RecordingAudioDriver& driver() {
        return dynamic_cast<engine::RecordingAudioDriver&>(audio().driver());
    }
};

TEST_F(AudioEngineTest, MusicCallsAreTracedAndReachTheDriver) {
    audio().setBackgroundMusicVolume(0.2f);
    audio().playBackgroundMusic("main.mp3", true);
    audio().pauseBackgroundMusic();
    EXPECT_TRUE(driver().music().paused);
    audio().resumeBackgroundMusic();

    EXPECT_EQ(tracedEvents(), (std::vector<std::string>{"music-volume 0.2", "music main.mp3 1", "music-pause",
                                                        "music-resume"}));
    const engine::RecordingAudioDriver::Music& music = driver().music();
    EXPECT_EQ(music.file, "main.mp3");
    EXPECT_TRUE(music.loop);
    EXPECT_FLOAT_EQ(music.volume, 0.2f) << "music starts at the volume set before";
    EXPECT_FALSE(music.paused);
    EXPECT_EQ(music.starts, 1);
}

TEST_F(AudioEngineTest, EffectCallsAreTracedWithTheirIds) {
    const engine::SoundId click = audio().playEffect("click.mp3");
    const engine::SoundId hum = audio().playEffect("hum.m4a", true, 1.5f, -0.5f, 0.25f);
    audio().stopEffect(hum);
    audio().setEffectsVolume(0.5f);

    EXPECT_EQ(tracedEvents(),
              (std::vector<std::string>{"effect click.mp3 " + std::to_string(click) + " 0",
                                        "effect hum.m4a " + std::to_string(hum) + " 1",
                                        "effect-stop " + std::to_string(hum), "effects-volume 0.5"}));
    ASSERT_EQ(driver().effects().size(), 2u);
    const engine::RecordingAudioDriver::Effect& effect = driver().effects()[1];
    EXPECT_EQ(effect.id, hum);
    EXPECT_TRUE(effect.loop);
    EXPECT_FLOAT_EQ(effect.pitch, 1.5f);
    EXPECT_FLOAT_EQ(effect.pan, -0.5f);
    EXPECT_FLOAT_EQ(effect.gain, 0.25f);
    EXPECT_TRUE(effect.stopped);
    EXPECT_EQ(driver().loopingEffects(), 0);
    EXPECT_FLOAT_EQ(driver().effectsVolume(), 0.5f);
}

// However long a run, the driver keeps only the latest effects in full;
// what tests ask of the whole run (counts, loops still playing) stays exact.
TEST_F(AudioEngineTest, TheDriverRemembersTheLatestEffectsAndCountsThemAll) {
    constexpr std::size_t kRemembered = engine::RecordingAudioDriver::kRememberedEffects;
    const engine::SoundId firstLoop = audio().playEffect("hum.m4a", true);
    for (std::size_t i = 0; i < kRemembered; ++i) audio().playEffect("click.mp3");
    const engine::SoundId lastLoop = audio().playEffect("hum.m4a", true);

    EXPECT_EQ(driver().countEffects("click.mp3"), static_cast<int>(kRemembered));
    EXPECT_EQ(driver().countEffects("hum.m4a"), 2);
    ASSERT_EQ(driver().effects().size(), kRemembered);
    EXPECT_EQ(driver().effects().front().file, "click.mp3") << "the oldest effects dropped out";
    EXPECT_EQ(driver().effects().back().id, lastLoop);

    EXPECT_EQ(driver().loopingEffects(), 2);
    audio().stopEffect(firstLoop);
    EXPECT_EQ(driver().loopingEffects(), 1) << "a loop no longer remembered in full still stops";
    audio().stopEffect(lastLoop);
    EXPECT_EQ(driver().loopingEffects(), 0);
    EXPECT_TRUE(driver().effects().back().stopped);
}

TEST_F(AudioEngineTest, EffectIdsAreNeverZeroAndNeverReused) {
    std::set<engine::SoundId> ids;
    for (int i = 0; i < 500; ++i) {
        const engine::SoundId id = audio().playEffect(i % 2 ? "click.mp3" : "splash.mp3", i % 3 == 0);
        if (i % 5 == 0) audio().stopEffect(id);
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(ids.insert(id).second) << "id " << id << " given twice";
    }
}

struct VolumeCase {
    const char* name;
    float asked, kept;
};
void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class Volumes : public AudioEngineTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(Volumes, StayWithinZeroToOne) {
    audio().setBackgroundMusicVolume(GetParam().asked);
    audio().setEffectsVolume(GetParam().asked);
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), GetParam().kept);
    EXPECT_FLOAT_EQ(driver().music().volume, GetParam().kept);
    EXPECT_FLOAT_EQ(driver().effectsVolume(), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Levels, Volumes,
                         ::testing::Values(VolumeCase{"inRange", 0.3f, 0.3f}, VolumeCase{"tooLoud", 1.5f, 1},
                                           VolumeCase{"negative", -0.5f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
