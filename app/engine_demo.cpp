#include "app/engine_demo.h"

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/transition.h"

using namespace engine;

namespace {
// Each copy of the scene leaves through the next kind of transition.
int scenesShown = 0;
}  // namespace

std::unique_ptr<Scene> EngineDemo::createScene() {
    auto scene = Scene::create();
    scene->setName("EngineDemo");
    auto layer = std::make_unique<EngineDemo>();
    if (layer->init()) scene->addChild(std::move(layer));
    return scene;
}

bool EngineDemo::init() {
    if (!Layer::init()) return false;
    const Size visible = Director::current()->visibleSize();
    const float ratioX = visible.width / 768, ratioY = visible.height / 1024;
    const float meanRatio = (ratioX + ratioY) / 2;

    Sprite* background = addChild(Sprite::create("playAreabg.png"));
    background->setName("background");
    background->setPosition({visible.width / 2, visible.height / 2});
    background->setScale(ratioX, ratioY);

    // A drop that overshoots, a wiggle that returns to its angle, a pulse.
    for (int k = 0; k < 3; ++k) {
        Sprite* ball = addChild(Sprite::create("game_tailor.png"));
        ball->setName("ball[" + std::to_string(k + 1) + "]");
        ball->setScale(meanRatio);
        ball->setPosition({(192 + 192 * k) * ratioX, 1200 * ratioY});
        ball->runAction(sequence(delay(0.3 * k), easeBackOut(moveTo(0.8, {(192 + 192 * k) * ratioX, 620 * ratioY}))));
        ball->runAction(repeatForever(sequence(delay(1.0), rotateBy(0.4, -15), rotateBy(0.4, 15))));
        ball->runAction(repeatForever(sequence(scaleTo(0.5, meanRatio * 1.1f), scaleTo(0.5, meanRatio))));
    }

    roundButton = addChild(Sprite::create("game_tailor.png"));
    roundButton->setName("roundButton");
    roundButton->setScale(meanRatio * 1.3f);
    roundButton->setPosition({384 * ratioX, 300 * ratioY});
    roundButton->runAction(repeatForever(sequence(delay(1.5), blink(0.6, 3))));

    sparkles = addChild(ParticleSystem::create("ToolCompleteParticle.plist"), 10);
    sparkles->setName("sparkles");
    sparkles->setPosition({384 * ratioX, 620 * ratioY});

    auto listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, TouchEvent* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, TouchEvent* e) { onTouchMoved(t, e); };
    Director::current()->touchDispatcher().addListener(std::move(listener), this);
    return true;
}

bool EngineDemo::onTouchBegan(Touch* touch, TouchEvent*) {
    Director::current()->audio().playEffect("click.mp3");
    sparkles->setPosition(touch->location());
    sparkles->reset();
    if (roundButton->boundingBox().containsPoint(touch->location())) scheduleOnce(&EngineDemo::showNextScene, 0.3f);
    return true;
}

void EngineDemo::onTouchMoved(Touch* touch, TouchEvent*) { sparkles->setPosition(touch->location()); }

void EngineDemo::showNextScene(float) {
    auto next = createScene();
    Director* director = Director::current();
    switch (scenesShown++ % 3) {
        case 0: director->replaceScene(fadeThroughBlack(1.0, std::move(next))); break;
        case 1: director->replaceScene(moveInFromBottom(1.0, std::move(next))); break;
        default: director->replaceScene(moveInFromRight(1.0, std::move(next))); break;
    }
}

bool EngineDemoApplication::didFinishLaunching() {
    Director* director = Director::current();
    if (director->view() == nullptr) director->setView(View::create("Pedimora"));
    director->setAnimationInterval(1.0 / 60);
    director->audio().playBackgroundMusic("main.mp3", true);
    director->audio().setBackgroundMusicVolume(0.2f);
    director->runWithScene(EngineDemo::createScene());
    return true;
}

void EngineDemoApplication::didEnterBackground() {
    Director::current()->stopAnimation();
    Director::current()->audio().pauseBackgroundMusic();
}

void EngineDemoApplication::willEnterForeground() {
    Director::current()->startAnimation();
    Director::current()->audio().resumeBackgroundMusic();
}
