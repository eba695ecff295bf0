// sdl_audio_driver.h - music and effects through SDL2_mixer, off the frame path.
//
// Nothing here makes a frame wait. The audio device is opened on a thread
// of the driver's own (background_work.h), so the first frame waits neither
// for the device nor, when there is none, for SDL to give up on it. Every
// sound file is loaded on that thread too, the first time it is played;
// what was asked meanwhile (the music, its volume and pause, effects
// started and stopped) is kept, and once the device is open and the file
// loaded the sound starts as it was asked, a few milliseconds late the
// first time. Without a device the driver says so once, "no audio device
// (REASON): running silent", and plays nothing.
//
// SDL2_mixer reads the .mp3 files itself. The music is streamed from its
// file, never decoded whole; effects are decoded once into memory and kept
// for the driver's lifetime. A file SDL2_mixer cannot read (the .m4a
// files) is decoded by the sound decoder (sound_decoder.h, FFmpeg), which
// is loaded the first time such a file is played, on the driver's thread.
// A file the asset manifest lists is checked against it first
// (asset_manifest.h), so that a damaged file, which a decoder might play as
// best it can, is silent like a missing one. A file that cannot be played
// is logged once by name, "missing sound FILE (REASON)", and plays as
// silence.
//
// Threads: every hook is called on the main thread, and every result of
// the driver's thread comes back to it through `post`, which must run it
// there between frames; the driver's own state lives on the main thread.
//
// Limits: pitch is ignored (SDL2_mixer cannot change it), so every effect
// plays at its recorded pitch. The mixer is process-wide, so only one
// driver can be open at a time.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset_manifest.h"
#include "engine/audio_driver.h"
#include "engine/backend/sdl/background_work.h"
#include "engine/backend/sdl/sound_decoder.h"

namespace engine {

class SdlAudioDriver : public AudioDriver {
public:
    // Finds the sound decoder when it is first needed, on the driver's
    // thread; null, with the reason in *error, when there is none.
    using FindDecoder = std::function<DecodeSound(std::string* error)>;
    // The decoder module beside the game binary.
    static DecodeSound loadDecoderModule(std::string* error);

    // Starts opening the default audio device, for files under assetRoot,
    // and returns at once. Null only while another driver is open (logged
    // like a missing device).
    static std::unique_ptr<SdlAudioDriver> open(std::string assetRoot, BackgroundWork::Post post,
                                                FindDecoder findDecoder = loadDecoderModule);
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

    // True while the driver's thread has work whose result has not come
    // back to the main thread yet (the device, a file).
    bool isLoading() const { return unfinished_ > 0; }

private:
    struct Sound;
    struct Music;
    enum class Device { Opening, Open, Missing };
    // An effect asked for, waiting for the device or its file.
    struct WaitingEffect {
        SoundId id;
        std::string file;
        bool loop;
        float pan, gain;
    };
    // What plays on one mixer channel; id 0 when the channel is free.
    struct ChannelUse {
        SoundId id = 0;
        float gain = 0;
    };

    SdlAudioDriver(std::string assetRoot, BackgroundWork::Post post, FindDecoder findDecoder);

    // Main thread: what comes back from the driver's thread.
    void deviceOpened(bool opened, const std::string& reason);
    void effectLoaded(const std::string& file, std::unique_ptr<Sound> sound, const std::string& error);
    void musicLoaded(unsigned request, std::unique_ptr<Music> music, const std::string& error);
    // Hands work to the driver's thread; its result runs on the main thread
    // unless the driver is gone by then.
    void inBackground(std::function<std::function<void(SdlAudioDriver&)>()> work);
    // The driver's thread: reading files.
    std::unique_ptr<Sound> loadEffect(const std::string& file, std::string* error);
    std::unique_ptr<Music> loadMusic(const std::string& file, std::string* error);
    bool decode(const std::string& path, Pcm* pcm, std::string* error);

    void startMusic();
    void startEffect(const WaitingEffect& effect, const Sound& sound);
    // Frees the channels whose effects ended since the last call.
    void collectFinishedChannels();
    // A channel no effect holds, made if need be; -1 when none can be made.
    int freeChannel();

    std::string assetRoot_;
    FindDecoder findDecoder_;
    AssetManifest manifest_;         // the driver's thread only
    DecodeSound decoder_ = nullptr;  // the driver's thread only
    bool decoderSought_ = false;     // the driver's thread only
    std::string decoderError_;       // the driver's thread only

    Device device_ = Device::Opening;
    std::map<std::string, std::unique_ptr<Sound>> sounds_;  // loaded effects; null: plays as silence
    std::vector<WaitingEffect> waiting_;
    // Indexed by mixer channel. Invariant: a channel is only given to a new
    // effect after its previous effect's end was collected, so every end
    // reported belongs to the effect recorded here.
    std::vector<ChannelUse> channels_;
    float effectsVolume_ = 1.0f;

    std::string musicFile_;  // the music asked for last; "" for none
    bool musicLoop_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    unsigned musicRequest_ = 0;  // which playMusic a loaded music answers
    std::unique_ptr<Music> music_;

    int unfinished_ = 0;
    std::shared_ptr<SdlAudioDriver*> self_;  // results find the driver through it, while it lives
    std::unique_ptr<BackgroundWork> work_;   // ended first, so that its thread uses nothing gone
};

}  // namespace engine
