// The sound decoder module's entry; built into the module only.
#include "engine/backend/sdl/sound_decoder.h"

bool pedimoraDecodeSound(const std::string& path, engine::Pcm* sound, std::string* error) {
    return engine::decodeSound(path, sound, error);
}
