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
    if (effects_.size() > kRememberedEffects) effects_.pop_front();
    ++startsByFile_[file];
    if (loop) loopsPlaying_.insert(id);
}

void RecordingAudioDriver::stopEffect(SoundId id) {
    loopsPlaying_.erase(id);
    // Effects are mostly stopped soon after they start: look from the newest.
    const auto remembered =
        std::find_if(effects_.rbegin(), effects_.rend(), [id](const Effect& e) { return e.id == id; });
    if (remembered != effects_.rend()) remembered->stopped = true;
}

int RecordingAudioDriver::countEffects(const std::string& file) const {
    const auto found = startsByFile_.find(file);
    return found == startsByFile_.end() ? 0 : found->second;
}

}  // namespace engine
