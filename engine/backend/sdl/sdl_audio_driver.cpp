#include "engine/backend/sdl/sdl_audio_driver.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <utility>

#include "engine/backend/desktop/backend_module.h"
#include "engine/log.h"

namespace engine {

namespace {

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

// On the driver's thread. Without a device, SDL's ALSA driver waits about
// 100 ms for its hot-plug thread when the subsystem is shut down: here,
// that is nobody's frame.
bool openMixer(std::string* reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *reason = SDL_GetError();
        return false;
    }
    // No format changes allowed: SDL converts for the device, so decoded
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
struct FreeMusic {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};

void putLittleEndian(std::vector<std::uint8_t>* bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes->push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The samples as a WAV file in memory, which SDL2_mixer can stream as music.
std::vector<std::uint8_t> wavFile(const Pcm& pcm) {
    const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * sizeof pcm.samples[0]);
    constexpr std::uint32_t kFrameBytes = kMixerChannels * 2;
    std::vector<std::uint8_t> wav;
    wav.reserve(44 + dataBytes);
    const auto text = [&](const char* four) { wav.insert(wav.end(), four, four + 4); };
    text("RIFF");
    putLittleEndian(&wav, 36 + dataBytes, 4);
    text("WAVE");
    text("fmt ");
    putLittleEndian(&wav, 16, 4);
    putLittleEndian(&wav, 1, 2);  // integer PCM
    putLittleEndian(&wav, kMixerChannels, 2);
    putLittleEndian(&wav, kMixerRate, 4);
    putLittleEndian(&wav, kMixerRate * kFrameBytes, 4);
    putLittleEndian(&wav, kFrameBytes, 2);
    putLittleEndian(&wav, 16, 2);  // bits a sample
    text("data");
    putLittleEndian(&wav, dataBytes, 4);
    for (const std::int16_t sample : pcm.samples)
        putLittleEndian(&wav, static_cast<std::uint16_t>(sample), 2);
    return wav;
}

}  // namespace

struct SdlAudioDriver::Sound {
    Pcm pcm;  // the samples, when the decoder read the file; chunk plays them in place
    std::unique_ptr<Mix_Chunk, FreeChunk> chunk;
};

struct SdlAudioDriver::Music {
    std::vector<std::uint8_t> wav;  // the decoder's samples, when it read the file; music streams them
    std::unique_ptr<Mix_Music, FreeMusic> music;
};

DecodeSound SdlAudioDriver::loadDecoderModule(std::string* error) {
    return loadModuleEntry<DecodeSound>(kSoundDecoderModule, kSoundDecoderEntry, error);
}

std::unique_ptr<SdlAudioDriver> SdlAudioDriver::open(std::string assetRoot, BackgroundWork::Post post,
                                                     FindDecoder findDecoder) {
    if (mixerOpen) {
        log("no audio device (the mixer is already open): running silent");
        return nullptr;
    }
    return std::unique_ptr<SdlAudioDriver>(
        new SdlAudioDriver(std::move(assetRoot), std::move(post), std::move(findDecoder)));
}

SdlAudioDriver::SdlAudioDriver(std::string assetRoot, BackgroundWork::Post post, FindDecoder findDecoder)
    : assetRoot_(std::move(assetRoot)),
      findDecoder_(std::move(findDecoder)),
      self_(std::make_shared<SdlAudioDriver*>(this)),
      work_(std::make_unique<BackgroundWork>(std::move(post))) {
    mixerOpen = true;
    inBackground([this] {
        // The texture cache reports a manifest that cannot be read; without
        // one the sounds play unchecked.
        std::string unread;
        AssetManifest::load(assetRoot_, &manifest_, &unread);
        std::string reason;
        const bool opened = openMixer(&reason);
        return [opened, reason](SdlAudioDriver& driver) { driver.deviceOpened(opened, reason); };
    });
}

SdlAudioDriver::~SdlAudioDriver() {
    // Its thread may be opening the device or reading a file: let it end
    // first. The device may be open although the news never came back.
    work_.reset();
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
        Mix_ChannelFinished(nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        music_.reset();
        sounds_.clear();  // only once nothing plays them
        Mix_CloseAudio();
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    takeFinished();
    mixerOpen = false;
}

void SdlAudioDriver::inBackground(std::function<std::function<void(SdlAudioDriver&)>()> work) {
    ++unfinished_;
    std::weak_ptr<SdlAudioDriver*> self = self_;
    work_->add([self, work = std::move(work)]() -> BackgroundWork::Result {
        auto result = work();
        return [self, result = std::move(result)] {
            if (const auto driver = self.lock()) {
                --(*driver)->unfinished_;
                result(**driver);
            }
        };
    });
}

void SdlAudioDriver::deviceOpened(bool opened, const std::string& reason) {
    if (!opened) {
        device_ = Device::Missing;
        waiting_.clear();
        music_.reset();
        log("no audio device (%s): running silent", reason.c_str());
        return;
    }
    device_ = Device::Open;
    takeFinished();  // ends reported to an earlier driver belong to none of ours
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(-1)));
    Mix_ChannelFinished(noteFinished);
    Mix_VolumeMusic(mixVolume(musicVolume_));
    // Files are loaded only once the device is open (they are converted to
    // its format), so whatever was asked meanwhile waits for its file still.
}

void SdlAudioDriver::playMusic(const std::string& file, bool loop, float volume) {
    if (device_ == Device::Missing) return;
    if (device_ == Device::Open) Mix_HaltMusic();
    music_.reset();
    musicFile_ = file;
    musicLoop_ = loop;
    musicPaused_ = false;
    setMusicVolume(volume);
    const unsigned request = ++musicRequest_;
    inBackground([this, file, request] {
        auto music = std::make_shared<std::unique_ptr<Music>>();
        std::string error;
        *music = loadMusic(file, &error);
        return [music, request, error](SdlAudioDriver& driver) {
            driver.musicLoaded(request, std::move(*music), error);
        };
    });
}

void SdlAudioDriver::musicLoaded(unsigned request, std::unique_ptr<Music> music, const std::string& error) {
    if (request != musicRequest_ || device_ != Device::Open) return;
    if (!music) {
        // Once only, like an effect: the file is known to be silent now.
        if (sounds_.emplace(musicFile_, nullptr).second)
            log("missing sound %s (%s)", musicFile_.c_str(), error.c_str());
        return;
    }
    music_ = std::move(music);
    startMusic();
}

void SdlAudioDriver::startMusic() {
    Mix_VolumeMusic(mixVolume(musicVolume_));
    if (Mix_PlayMusic(music_->music.get(), musicLoop_ ? -1 : 1) != 0) return;
    if (musicPaused_) Mix_PauseMusic();
}

void SdlAudioDriver::setMusicVolume(float volume) {
    musicVolume_ = volume;
    if (device_ == Device::Open) Mix_VolumeMusic(mixVolume(volume));
}

void SdlAudioDriver::pauseMusic() {
    if (musicFile_.empty()) return;
    musicPaused_ = true;
    if (music_) Mix_PauseMusic();
}

void SdlAudioDriver::resumeMusic() {
    if (musicFile_.empty()) return;
    musicPaused_ = false;
    if (music_) Mix_ResumeMusic();
}

void SdlAudioDriver::playEffect(SoundId id, const std::string& file, bool loop, float /*pitch*/, float pan,
                                float gain) {
    if (device_ == Device::Missing) return;
    collectFinishedChannels();
    const WaitingEffect effect{id, file, loop, pan, gain};
    const auto loaded = sounds_.find(file);
    if (device_ == Device::Open && loaded != sounds_.end()) {
        if (loaded->second) startEffect(effect, *loaded->second);
        return;
    }
    const bool asked = std::any_of(waiting_.begin(), waiting_.end(),
                                   [&](const WaitingEffect& other) { return other.file == file; });
    waiting_.push_back(effect);
    if (asked || loaded != sounds_.end()) return;
    inBackground([this, file] {
        auto sound = std::make_shared<std::unique_ptr<Sound>>();
        std::string error;
        *sound = loadEffect(file, &error);
        return [file, sound, error](SdlAudioDriver& driver) {
            driver.effectLoaded(file, std::move(*sound), error);
        };
    });
}

void SdlAudioDriver::effectLoaded(const std::string& file, std::unique_ptr<Sound> sound,
                                  const std::string& error) {
    if (device_ != Device::Open) return;
    const auto known = sounds_.find(file);
    if (known == sounds_.end()) {
        if (!sound) log("missing sound %s (%s)", file.c_str(), error.c_str());
        sounds_.emplace(file, std::move(sound));
    }
    const Sound* loaded = sounds_[file].get();
    std::vector<WaitingEffect> waiting;
    waiting.swap(waiting_);
    collectFinishedChannels();
    for (WaitingEffect& effect : waiting) {
        if (effect.file != file)
            waiting_.push_back(std::move(effect));
        else if (loaded)
            startEffect(effect, *loaded);
    }
}

void SdlAudioDriver::startEffect(const WaitingEffect& effect, const Sound& sound) {
    const int channel = freeChannel();
    if (channel < 0) return;
    Mix_Volume(channel, mixVolume(effect.gain * effectsVolume_));
    setPan(channel, effect.pan);
    if (Mix_PlayChannel(channel, sound.chunk.get(), effect.loop ? -1 : 0) == channel)
        channels_[static_cast<std::size_t>(channel)] = {effect.id, effect.gain};
}

void SdlAudioDriver::stopEffect(SoundId id) {
    collectFinishedChannels();
    if (id == 0) return;  // the mark of a free channel
    waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                  [id](const WaitingEffect& effect) { return effect.id == id; }),
                   waiting_.end());
    for (std::size_t channel = 0; channel < channels_.size(); ++channel)
        if (channels_[channel].id == id) Mix_HaltChannel(static_cast<int>(channel));
}

void SdlAudioDriver::setEffectsVolume(float volume) {
    collectFinishedChannels();
    effectsVolume_ = volume;
    for (std::size_t channel = 0; channel < channels_.size(); ++channel)
        if (channels_[channel].id != 0)
            Mix_Volume(static_cast<int>(channel), mixVolume(channels_[channel].gain * volume));
}

namespace {
// The file to read, on the driver's thread; null, with the reason, when it
// cannot be opened, is not the one the asset build made (`built`, when the
// manifest lists it), or there is no device to convert it for (the device
// was opened, or not, by the work before).
SDL_RWops* openSoundFile(const std::string& path, const AssetEntry* built, std::string* error) {
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) {
        *error = "no audio device";
        return nullptr;
    }
    if (built && !matchesEntry(path, *built, error)) return nullptr;
    SDL_RWops* input = SDL_RWFromFile(path.c_str(), "rb");
    if (input == nullptr) *error = SDL_GetError();
    return input;
}
}  // namespace

std::unique_ptr<SdlAudioDriver::Sound> SdlAudioDriver::loadEffect(const std::string& file,
                                                                  std::string* error) {
    const std::string path = assetRoot_ + "/" + file;
    SDL_RWops* input = openSoundFile(path, manifest_.find(file), error);
    if (input == nullptr) return nullptr;
    auto sound = std::make_unique<Sound>();
    sound->chunk.reset(Mix_LoadWAV_RW(input, 1));
    if (sound->chunk) return sound;
    if (!decode(path, &sound->pcm, error)) return nullptr;
    std::vector<std::int16_t>& samples = sound->pcm.samples;
    sound->chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()),
                                         static_cast<Uint32>(samples.size() * sizeof samples[0])));
    if (sound->chunk) return sound;
    *error = Mix_GetError();
    return nullptr;
}

std::unique_ptr<SdlAudioDriver::Music> SdlAudioDriver::loadMusic(const std::string& file,
                                                                 std::string* error) {
    const std::string path = assetRoot_ + "/" + file;
    SDL_RWops* input = openSoundFile(path, manifest_.find(file), error);
    if (input == nullptr) return nullptr;
    auto music = std::make_unique<Music>();
    music->music.reset(Mix_LoadMUS_RW(input, 1));
    if (music->music) return music;
    Pcm pcm;
    if (!decode(path, &pcm, error)) return nullptr;
    music->wav = wavFile(pcm);
    music->music.reset(
        Mix_LoadMUS_RW(SDL_RWFromConstMem(music->wav.data(), static_cast<int>(music->wav.size())), 1));
    if (music->music) return music;
    *error = Mix_GetError();
    return nullptr;
}

bool SdlAudioDriver::decode(const std::string& path, Pcm* pcm, std::string* error) {
    if (!decoderSought_) {
        decoderSought_ = true;
        if (findDecoder_) decoder_ = findDecoder_(&decoderError_);
    }
    if (decoder_ == nullptr) {
        *error = "SDL2_mixer cannot read it, and there is no decoder: " + decoderError_;
        return false;
    }
    return decoder_(path, pcm, error);
}

void SdlAudioDriver::collectFinishedChannels() {
    for (int channel : takeFinished())
        if (channel >= 0 && channel < static_cast<int>(channels_.size())) channels_[channel] = {};
}

int SdlAudioDriver::freeChannel() {
    for (std::size_t channel = 0; channel < channels_.size(); ++channel)
        if (channels_[channel].id == 0) return static_cast<int>(channel);
    const int first = static_cast<int>(channels_.size());
    const int made = Mix_AllocateChannels(std::max(first * 2, 8));
    if (made <= first) return -1;
    channels_.resize(static_cast<std::size_t>(made));
    return first;
}

}  // namespace engine
