// web_audio_driver.h - music and effects through the browser's Web Audio.
//
// The sounds are read from the asset root in Emscripten's file system (the
// site preloads the assets there) and decoded once each by the browser,
// which reads both the .mp3 and the .m4a files; decoding takes a moment, so
// a sound's first play starts when it is ready. The music plays through a
// gain of its own and keeps its place while paused; each effect has its
// pitch (as playback speed), its pan and its gain times the effects volume.
// The work is done in web_audio.js; this class is its C++ face.
//
// Autoplay: a browser may hold the page's sound until the page is first
// touched. What the game asks for meanwhile keeps its meaning: the music
// starts from its beginning once the sound runs, and so does a looping
// effect still on; a one-shot effect asked for while held is dropped, since
// it belonged to a moment that has passed. The page learns of the hold from
// Module.onSoundHeld() and of the sound starting from
// Module.onSoundStarted(), and shows its "tap to start" between the two.
//
// Limits: one driver at a time (the page has one audio context).
#pragma once

#include <memory>
#include <string>

#include "engine/audio_driver.h"

namespace engine {

class WebAudioDriver : public AudioDriver {
public:
    // For the files under assetRoot. Without Web Audio in the browser it
    // logs "no Web Audio in this browser: running silent" and returns null,
    // and the caller goes on without sound.
    static std::unique_ptr<WebAudioDriver> open(const std::string& assetRoot);
    ~WebAudioDriver() override;
    WebAudioDriver(const WebAudioDriver&) = delete;
    WebAudioDriver& operator=(const WebAudioDriver&) = delete;

    void playMusic(const std::string& file, bool loop, float volume) override;
    void setMusicVolume(float volume) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void playEffect(SoundId id, const std::string& file, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(SoundId id) override;
    void setEffectsVolume(float volume) override;

    // Silences the whole page while it is hidden, and lets it sound again,
    // whatever the game asked: the browser would otherwise play on in a
    // hidden tab or a locked phone. Time stands still for the sounds held.
    void holdOutput(bool held);

private:
    WebAudioDriver() = default;
};

}  // namespace engine
