#include "engine/application.h"

namespace engine {

namespace {
Application* current = nullptr;
}  // namespace

Application::Application() { current = this; }

Application::~Application() {
    if (current == this) current = nullptr;
}

Application* Application::instance() { return current; }

bool Application::openURL(const std::string& url) { return openLink_ && openLink_(url); }

}  // namespace engine
