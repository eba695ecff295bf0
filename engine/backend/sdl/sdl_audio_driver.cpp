#include "engine/backend/sdl/sdl_audio_driver.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include "engine/backend/sdl/sound_decoder.h"
#include "engine/log.h"

namespace engine {

namespace {

constexpr int kMusicChannel = 0;     // reserved: effects never take it
constexpr int kBufferFrames = 1024;  // about 23 ms at 44.1 kHz

bool mixerOpen = false;

// Channels whose sound ended, as SDL2_mixer reports them: from the audio
// thread when a sound runs out, and from within Mix_HaltChannel on the main
// thread. The report carries no user data, hence one list for the process.
// Never call the mixer while holding the lock: Mix_HaltChannel reports on
// the calling thread.
struct FinishedChannels {
    std::mutex mutex;
    std::vector<int> channels;
};

FinishedChannels& finishedChannels() {
    static FinishedChannels finished;
    return finished;
}

void SDLCALL noteFinished(int channel) {
    FinishedChannels& finished = finishedChannels();
    std::lock_guard<std::mutex> lock(finished.mutex);
    finished.channels.push_back(channel);
}

std::vector<int> takeFinished() {
    FinishedChannels& finished = finishedChannels();
    std::lock_guard<std::mutex> lock(finished.mutex);
    return std::exchange(finished.channels, {});
}

bool openMixer(std::string* reason) {
    if (mixerOpen) {
        *reason = "the mixer is already open";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *reason = SDL_GetError();
        return false;
    }
    // No format changes allowed: SDL converts for the device, so the decoded
    // PCM can be handed to the mixer as it is.
    if (Mix_OpenAudioDevice(kMixerRate, AUDIO_S16SYS, kMixerChannels, kBufferFrames, nullptr, 0) != 0) {
        *reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Pan as balance: the far side is turned down and the near side stays full,
// so a centred effect plays exactly as recorded.
void setPan(int channel, float pan) {
    const auto side = [](float turnDown) {
        return static_cast<Uint8>(std::lround(255 * (1 - std::clamp(turnDown, 0.0f, 1.0f))));
    };
    Mix_SetPanning(channel, side(pan), side(-pan));
}

struct FreeChunk {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

}  // namespace

struct SdlAudioDriver::Sound {
    Pcm pcm;
    std::unique_ptr<Mix_Chunk, FreeChunk> chunk;  // plays pcm's samples in place
};

std::unique_ptr<SdlAudioDriver> SdlAudioDriver::open(std::string assetRoot) {
    std::string reason;
    if (!openMixer(&reason)) {
        log("no audio device (%s): running silent", reason.c_str());
        return nullptr;
    }
    return std::unique_ptr<SdlAudioDriver>(new SdlAudioDriver(std::move(assetRoot)));
}

SdlAudioDriver::SdlAudioDriver(std::string assetRoot) : assetRoot_(std::move(assetRoot)) {
    mixerOpen = true;
    takeFinished();  // ends reported to an earlier driver belong to none of ours
    // So that nothing asking the mixer for any free channel takes the music's.
    Mix_ReserveChannels(kMusicChannel + 1);
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(-1)));
    Mix_ChannelFinished(noteFinished);
}

SdlAudioDriver::~SdlAudioDriver() {
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    sounds_.clear();  // only once no channel plays them
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    takeFinished();
    mixerOpen = false;
}

void SdlAudioDriver::playMusic(const std::string& file, bool loop, float volume) {
    Mix_HaltChannel(kMusicChannel);
    Mix_Volume(kMusicChannel, mixVolume(volume));
    if (const Sound* music = sound(file)) Mix_PlayChannel(kMusicChannel, music->chunk.get(), loop ? -1 : 0);
}

void SdlAudioDriver::setMusicVolume(float volume) { Mix_Volume(kMusicChannel, mixVolume(volume)); }

void SdlAudioDriver::pauseMusic() { Mix_Pause(kMusicChannel); }

void SdlAudioDriver::resumeMusic() { Mix_Resume(kMusicChannel); }

void SdlAudioDriver::playEffect(SoundId id, const std::string& file, bool loop, float /*pitch*/, float pan,
                                float gain) {
    collectFinishedChannels();
    const Sound* effect = sound(file);
    if (!effect) return;
    const int channel = freeChannel();
    if (channel < 0) return;
    Mix_Volume(channel, mixVolume(gain * effectsVolume_));
    setPan(channel, pan);
    if (Mix_PlayChannel(channel, effect->chunk.get(), loop ? -1 : 0) == channel)
        channels_[channel] = {id, gain};
}

void SdlAudioDriver::stopEffect(SoundId id) {
    collectFinishedChannels();
    if (id == 0) return;  // the mark of a free channel
    for (std::size_t channel = kMusicChannel + 1; channel < channels_.size(); ++channel)
        if (channels_[channel].id == id) Mix_HaltChannel(static_cast<int>(channel));
}

void SdlAudioDriver::setEffectsVolume(float volume) {
    collectFinishedChannels();
    effectsVolume_ = volume;
    for (std::size_t channel = kMusicChannel + 1; channel < channels_.size(); ++channel)
        if (channels_[channel].id != 0)
            Mix_Volume(static_cast<int>(channel), mixVolume(channels_[channel].gain * volume));
}

const SdlAudioDriver::Sound* SdlAudioDriver::sound(const std::string& file) {
    auto found = sounds_.find(file);
    if (found != sounds_.end()) return found->second.get();

    auto loaded = std::make_unique<Sound>();
    std::string error;
    if (decodeSound(assetRoot_ + "/" + file, &loaded->pcm, &error)) {
        std::vector<std::int16_t>& samples = loaded->pcm.samples;
        loaded->chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()),
                                              static_cast<Uint32>(samples.size() * sizeof samples[0])));
        if (!loaded->chunk) error = Mix_GetError();
    }
    if (!loaded->chunk) {
        log("missing sound %s (%s)", file.c_str(), error.c_str());
        loaded.reset();
    }
    return sounds_.emplace(file, std::move(loaded)).first->second.get();
}

void SdlAudioDriver::collectFinishedChannels() {
    for (int channel : takeFinished())
        if (channel != kMusicChannel && channel < static_cast<int>(channels_.size())) channels_[channel] = {};
}

int SdlAudioDriver::freeChannel() {
    for (std::size_t channel = kMusicChannel + 1; channel < channels_.size(); ++channel)
        if (channels_[channel].id == 0) return static_cast<int>(channel);
    const int first = static_cast<int>(channels_.size());
    const int made = Mix_AllocateChannels(first * 2);
    if (made <= first) return -1;
    channels_.resize(static_cast<std::size_t>(made));
    return first;
}

}  // namespace engine
