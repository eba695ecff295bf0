// recording_audio_driver.h - a silent audio driver that remembers.
//
// Plays nothing and keeps what it was asked: the music's state and every
// effect started. Headless runs and tests use it, and the desktop falls back
// to it when there is no audio device.
#pragma once

#include <string>
#include <vector>

#include "engine/audio_driver.h"

namespace engine {

class RecordingAudioDriver : public AudioDriver {
public:
    struct Music {
        std::string file;   // empty until music is started
        bool loop = false;
        float volume = 0;
        bool paused = false;
        int starts = 0;     // how often music was started from its beginning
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
    const std::vector<Effect>& effects() const { return effects_; }
    float effectsVolume() const { return effectsVolume_; }
    // How many effects with this file were started.
    int countEffects(const std::string& file) const;
    // Effects started with loop on and not stopped.
    int loopingEffects() const;

private:
    Music music_;
    std::vector<Effect> effects_;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
