// Every default of the contract, in the one place the run takes them from:
// each is what platform.h writes beside its field.
#include "engine/backend/game_shape.h"
#include "engine/backend/platform.h"
#include "engine/recording_audio_driver.h"

namespace engine {

Platform withDefaults(Platform platform, const RunOptions& options) {
    if (platform.assetRoot.empty()) platform.assetRoot = "assets";
    if (!platform.store.written) platform.store.written = [] {};
    if (!platform.openAudio)
        platform.openAudio = [](const std::string&) { return std::make_unique<RecordingAudioDriver>(); };
    if (!platform.openSurface) platform.openSurface = [](const ContextAttributes&) { return true; };
    if (!platform.showSurface) platform.showSurface = [](const std::string&) {};
    if (options.sizeNamed || platform.visibleSize == Size()) platform.visibleSize = options.size;
    platform.visibleSize = gameShapeWithin(platform.visibleSize);
    if (!platform.renderer.draw) platform.renderer.draw = [](const DrawList&) {};
    if (!platform.renderer.present) platform.renderer.present = [] {};
    if (!platform.renderer.capture) platform.renderer.capture = [](const DrawList&, Image*) { return false; };
    if (!platform.openLink) platform.openLink = [](const std::string&) { return false; };
    if (!platform.sceneReady) platform.sceneReady = [](const std::string&) { return true; };
    return platform;
}

}  // namespace engine
