#include "screens/common/sound_effects.h"

#include "engine/director.h"
#include "screens/common/player_choices.h"

engine::SoundId playSoundEffect(const std::string& file, bool loop) {
    if (MUSIC != 1) return 0;
    return engine::Director::current()->audio().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}
