// sdl_audio_driver.h - music and effects through SDL2_mixer.
//
// Every sound file is decoded once, on its first use, by sound_decoder.h
// and kept in memory as a mixer chunk for the driver's lifetime; so .mp3
// and .m4a play alike and SDL2_mixer needs no codec of its own. The music
// is a chunk on a mixer channel of its own, which keeps its place while
// paused; each effect takes a free channel, and more channels are made
// when all are busy.
//
// Limits: pitch is ignored (SDL2_mixer cannot change it), so every effect
// plays at its recorded pitch. A file is decoded on the main thread when it
// is first played, which can take a moment for long music. The mixer is
// process-wide, so only one driver can be open at a time.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_driver.h"

namespace engine {

class SdlAudioDriver : public AudioDriver {
public:
    // Opens the default audio device for files under assetRoot. Without a
    // device it logs "no audio device (REASON): running silent" and returns
    // null, and the caller goes on without sound.
    static std::unique_ptr<SdlAudioDriver> open(std::string assetRoot);
    ~SdlAudioDriver() override;
    SdlAudioDriver(const SdlAudioDriver&) = delete;
    SdlAudioDriver& operator=(const SdlAudioDriver&) = delete;

    void playMusic(const std::string& file, bool loop, float volume) override;
    void setMusicVolume(float volume) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void playEffect(SoundId id, const std::string& file, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(SoundId id) override;
    void setEffectsVolume(float volume) override;

private:
    struct Sound;
    // What plays on one mixer channel; id 0 when the channel is free.
    struct ChannelUse {
        SoundId id = 0;
        float gain = 0;
    };

    explicit SdlAudioDriver(std::string assetRoot);
    // The decoded file, or null for silence (logged the first time).
    const Sound* sound(const std::string& file);
    // Frees the channels whose effects ended since the last call.
    void collectFinishedChannels();
    // A channel no effect holds, made if need be; -1 when none can be made.
    int freeChannel();

    std::string assetRoot_;
    std::map<std::string, std::unique_ptr<Sound>> sounds_;  // null: plays as silence
    // Indexed by mixer channel. Invariant: a channel is only given to a new
    // effect after its previous effect's end was collected, so every end
    // reported belongs to the effect recorded here.
    std::vector<ChannelUse> channels_;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
