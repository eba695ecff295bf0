#include "engine/backend/web/web_audio_driver.h"

#include "engine/log.h"

// Implemented in web_audio.js.
extern "C" {
int pedimora_audio_open(const char* assetRoot);
void pedimora_audio_close();
void pedimora_audio_play_music(const char* file, int loop, float volume);
void pedimora_audio_set_music_volume(float volume);
void pedimora_audio_pause_music();
void pedimora_audio_resume_music();
void pedimora_audio_play_effect(unsigned id, const char* file, int loop, float pitch, float pan, float gain);
void pedimora_audio_stop_effect(unsigned id);
void pedimora_audio_set_effects_volume(float volume);
void pedimora_audio_hold(int held);
}

namespace engine {

std::unique_ptr<WebAudioDriver> WebAudioDriver::open(const std::string& assetRoot) {
    if (!pedimora_audio_open(assetRoot.c_str())) {
        log("no Web Audio in this browser: running silent");
        return nullptr;
    }
    return std::unique_ptr<WebAudioDriver>(new WebAudioDriver());
}

WebAudioDriver::~WebAudioDriver() { pedimora_audio_close(); }

void WebAudioDriver::playMusic(const std::string& file, bool loop, float volume) {
    pedimora_audio_play_music(file.c_str(), loop, volume);
}

void WebAudioDriver::setMusicVolume(float volume) { pedimora_audio_set_music_volume(volume); }

void WebAudioDriver::pauseMusic() { pedimora_audio_pause_music(); }

void WebAudioDriver::resumeMusic() { pedimora_audio_resume_music(); }

void WebAudioDriver::playEffect(SoundId id, const std::string& file, bool loop, float pitch, float pan,
                                float gain) {
    pedimora_audio_play_effect(id, file.c_str(), loop, pitch, pan, gain);
}

void WebAudioDriver::stopEffect(SoundId id) { pedimora_audio_stop_effect(id); }

void WebAudioDriver::setEffectsVolume(float volume) { pedimora_audio_set_effects_volume(volume); }

void WebAudioDriver::holdOutput(bool held) { pedimora_audio_hold(held); }

}  // namespace engine
