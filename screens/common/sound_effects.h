// sound_effects.h - how every screen starts a sound effect.
#pragma once

#include <string>

#include "engine/audio_driver.h"

// Plays the effect (pitch 1.0, pan 0.0, gain 1.0) when sounds are on
// (MUSIC is 1) and returns its id; returns 0 and plays nothing when muted.
engine::SoundId playSoundEffect(const std::string& file, bool loop = false);
