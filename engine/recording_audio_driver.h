// recording_audio_driver.h - a silent audio driver that remembers.
//
// Plays nothing and keeps what it was asked: the music's state, the effects
// volume, how many effects of each file were started, which looping effects
// still play, and the last kRememberedEffects effects started in full.
// Headless runs and tests use it, and the desktop falls back to it when
// there is no audio device.
//
// Limits: its memory is bounded however long it runs (headless runs can
// last many hours of game time): older effects drop out of effects(),
// while the counts stay exact over the whole run.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <set>
#include <string>

#include "engine/audio_driver.h"

namespace engine {

class RecordingAudioDriver : public AudioDriver {
public:
    static constexpr std::size_t kRememberedEffects = 1000;

    struct Music {
        std::string file;  // empty until music is started
        bool loop = false;
        float volume = 0;
        bool paused = false;
        int starts = 0;  // how often music was started from its beginning
    };
    struct Effect {
        SoundId id;
        std::string file;
        bool loop;
        float pitch, pan, gain;
        bool stopped;
    };

    void playMusic(const std::string& file, bool loop, float volume) override;
    void setMusicVolume(float volume) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void playEffect(SoundId id, const std::string& file, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(SoundId id) override;
    void setEffectsVolume(float volume) override { effectsVolume_ = volume; }

    const Music& music() const { return music_; }
    // The last kRememberedEffects effects started, oldest first.
    const std::deque<Effect>& effects() const { return effects_; }
    float effectsVolume() const { return effectsVolume_; }
    // How many effects with this file were started.
    int countEffects(const std::string& file) const;
    // Effects started with loop on and not stopped.
    int loopingEffects() const { return static_cast<int>(loopsPlaying_.size()); }

private:
    Music music_;
    std::deque<Effect> effects_;
    std::map<std::string, int> startsByFile_;
    std::set<SoundId> loopsPlaying_;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
