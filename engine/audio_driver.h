// audio_driver.h - what a sound backend implements for the audio engine.
//
// The audio engine (audio_engine.h) calls these hooks on the main thread,
// after it has traced the call and chosen the effect ids. File names are
// relative to the asset root the driver was made with. A file that is
// missing or cannot be decoded is logged once by name and plays as silence;
// no hook ever fails.
#pragma once

#include <string>

namespace engine {

// Identifies one started effect. 0 is never an id; ids are not reused.
using SoundId = unsigned int;

class AudioDriver {
public:
    virtual ~AudioDriver() = default;

    // Starts file as the music from its beginning, replacing any music that
    // plays or is paused. volume is 0..1.
    virtual void playMusic(const std::string& file, bool loop, float volume) = 0;
    // Changes the music's volume now, playing or paused.
    virtual void setMusicVolume(float volume) = 0;
    // Holds the music where it is; resumeMusic() goes on from there.
    // Both are ignored when no music was started.
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;

    // Starts an effect under the id the engine chose. It sounds at its gain
    // (0..1) times the effects volume. pitch 1.0 is the recorded pitch; pan
    // -1 is left, 0 centre, 1 right.
    virtual void playEffect(SoundId id, const std::string& file, bool loop, float pitch, float pan,
                            float gain) = 0;
    // Stops the effect; an id that has ended or never played is ignored.
    virtual void stopEffect(SoundId id) = 0;
    // Sets the effects volume (1 until first set); effects that play now
    // follow it at once.
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace engine
