// sound_decoder.h - reads a whole sound file into the mixer's PCM format.
//
// One decoder for every sound the game ships, .mp3 and .m4a (AAC) alike:
// FFmpeg's libavformat finds the audio stream, libavcodec decodes it and
// libswresample converts it to signed 16-bit stereo at the mixer's rate, so
// the mixer never needs a codec of its own. Mono is spread to both sides;
// other layouts are downmixed.
//
// Limits: the whole file is decoded in one call and kept in memory (about
// 10 MB a minute), which suits short effects and a music loop of under a
// minute. A packet the codec rejects is skipped, as players do, but a file
// that cannot be opened, has no audio stream, fails while being read or
// yields no sound at all is a failure. FFmpeg's own console messages are
// silenced for the whole process: callers report failures themselves, once.
//
// FFmpeg brings about a hundred libraries, so the decoder is a module of its
// own beside the game binary (kSoundDecoderModule), which the sound driver
// loads only when it first needs it (sdl_audio_driver.h); nothing of FFmpeg
// is loaded while the game starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The format the mixer is opened with; every decoded sound is in it.
constexpr int kMixerRate = 44100;  // frames per second
constexpr int kMixerChannels = 2;  // interleaved: left, right

struct Pcm {
    std::vector<std::int16_t> samples;  // kMixerChannels per frame, native byte order

    std::size_t frames() const { return samples.size() / kMixerChannels; }
};

// Decodes the file at path into *sound. On failure returns false, leaves
// *sound empty and says why in *error.
bool decodeSound(const std::string& path, Pcm* sound, std::string* error);

using DecodeSound = bool (*)(const std::string& path, Pcm* sound, std::string* error);

constexpr const char* kSoundDecoderModule = "pedimora-sound-decoder.so";
constexpr const char* kSoundDecoderEntry = "pedimoraDecodeSound";

}  // namespace engine

// The module's entry: decodeSound.
extern "C" bool pedimoraDecodeSound(const std::string& path, engine::Pcm* sound, std::string* error);
