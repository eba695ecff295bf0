#include "app/app_delegate.h"

#include "engine/director.h"
#include "engine/view.h"
#include "screens/home/hello_world.h"

using namespace engine;

AppDelegate::~AppDelegate() = default;

bool AppDelegate::didFinishLaunching() {
    Director* director = Director::current();
    // A phone has its view before launching; the desktop makes it here.
    if (director->view() == nullptr) director->setView(View::create("Pedimora"));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    auto scene = HelloWorld::createScene();
    AudioEngine& audio = director->audio();
    audio.playBackgroundMusic("main.mp3", true);
    audio.setBackgroundMusicVolume(0.2f);
    director->runWithScene(std::move(scene));
    return true;
}

void AppDelegate::didEnterBackground() {
    Director::current()->stopAnimation();
    Director::current()->audio().pauseBackgroundMusic();
}

void AppDelegate::willEnterForeground() {
    Director::current()->startAnimation();
    Director::current()->audio().resumeBackgroundMusic();
}

void AppDelegate::initContextAttributes() { View::setContextAttributes({8, 8, 8, 8, 24, 8}); }
