// audio_engine.h - background music and sound effects.
//
// One piece of music at a time (looping or not, with a volume, paused and
// resumed where it was) and any number of effects, each started with loop,
// pitch, pan and gain and stopped by the id it returned. Volumes are 0..1.
// Every call is traced ("music FILE LOOP", "effect FILE ID LOOP", ...) and
// handed to the driver that the backend chose.
#pragma once

#include <memory>
#include <string>

#include "engine/audio_driver.h"

namespace engine {

class AudioEngine {
public:
    explicit AudioEngine(std::unique_ptr<AudioDriver> driver);

    void playBackgroundMusic(const std::string& file, bool loop);
    void setBackgroundMusicVolume(float volume);
    float backgroundMusicVolume() const { return musicVolume_; }
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();

    SoundId playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                       float gain = 1.0f);
    void stopEffect(SoundId id);
    void setEffectsVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }

    AudioDriver& driver() { return *driver_; }

private:
    std::unique_ptr<AudioDriver> driver_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    SoundId lastId_ = 0;
};

}  // namespace engine
