// A stage class with one fault, chosen by STAGE_FAULT, for the tests that
// expect the member check to stop it with one error naming the member
// (tests/screens/CMakeLists.txt). Without a fault it compiles.
#include "screens/stages/stage_members.h"

struct SomeStage {
    engine::Sprite* backgroundSprite = nullptr;
    engine::Sprite* legSprite = nullptr;
    engine::Sprite* dustLegSprite = nullptr;
    engine::Sprite* levelButton = nullptr;
    engine::Sprite* nextButton = nullptr;
    engine::Sprite* tailorButton = nullptr;
#if STAGE_FAULT != 1
    engine::Sprite* tipProbe = nullptr;
#endif
#if STAGE_FAULT == 2
    float toolNo = 0;
#else
    int toolNo = 0;
#endif
    engine::Sprite* toolSprite[3] = {};
#if STAGE_FAULT == 3
    engine::Sprite* tray = nullptr;
#else
    engine::Sprite* tray[3] = {};
#endif
    bool toolDrag[3] = {};
    engine::ParticleSystem* toolCompleteParticle = nullptr;
    engine::ParticleSystem* levelCompleteParticle = nullptr;

    void ToolEnabled(float) {}
#if STAGE_FAULT != 4
    void levelcomplete(float) {}
#endif
    void replaceScreen(float) {}
    void replaceLevelScreen(float) {}
    void TapSound() {}
};

static_assert(stage::isStage<SomeStage>());
