#include "engine/recording_audio_driver.h"

#include <algorithm>

namespace engine {

void RecordingAudioDriver::playMusic(const std::string& file, bool loop, float volume) {
    music_.file = file;
    music_.loop = loop;
    music_.volume = volume;
    music_.paused = false;
    ++music_.starts;
}

void RecordingAudioDriver::setMusicVolume(float volume) { music_.volume = volume; }

void RecordingAudioDriver::pauseMusic() {
    if (!music_.file.empty()) music_.paused = true;
}

void RecordingAudioDriver::resumeMusic() { music_.paused = false; }

void RecordingAudioDriver::playEffect(SoundId id, const std::string& file, bool loop, float pitch, float pan,
                                      float gain) {
    effects_.push_back({id, file, loop, pitch, pan, gain, false});
}

void RecordingAudioDriver::stopEffect(SoundId id) {
    for (Effect& e : effects_)
        if (e.id == id) e.stopped = true;
}

int RecordingAudioDriver::countEffects(const std::string& file) const {
    return static_cast<int>(
        std::count_if(effects_.begin(), effects_.end(), [&](const Effect& e) { return e.file == file; }));
}

int RecordingAudioDriver::loopingEffects() const {
    return static_cast<int>(
        std::count_if(effects_.begin(), effects_.end(), [](const Effect& e) { return e.loop && !e.stopped; }));
}

}  // namespace engine
