#include "engine/audio_engine.h"

#include <algorithm>

#include "engine/trace.h"

namespace engine {

namespace {
float clampVolume(float volume) { return std::clamp(volume, 0.0f, 1.0f); }
}  // namespace

AudioEngine::AudioEngine(std::unique_ptr<AudioDriver> driver) : driver_(std::move(driver)) {}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    trace("music %s %d", file.c_str(), loop ? 1 : 0);
    driver_->playMusic(file, loop, musicVolume_);
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    trace("music-volume %g", musicVolume_);
    driver_->setMusicVolume(musicVolume_);
}

void AudioEngine::pauseBackgroundMusic() {
    trace("music-pause");
    driver_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    trace("music-resume");
    driver_->resumeMusic();
}

SoundId AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const SoundId id = ++lastId_;
    trace("effect %s %u %d", file.c_str(), id, loop ? 1 : 0);
    driver_->playEffect(id, file, loop, pitch, std::clamp(pan, -1.0f, 1.0f), clampVolume(gain));
    return id;
}

void AudioEngine::stopEffect(SoundId id) {
    trace("effect-stop %u", id);
    driver_->stopEffect(id);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    trace("effects-volume %g", effectsVolume_);
    driver_->setEffectsVolume(effectsVolume_);
}

}  // namespace engine
