#include "engine/backend/sdl/sdl_dialogs.h"

#include <SDL.h>

namespace engine {

int askWithButtons(const std::string& title, const std::string& question, const std::vector<std::string>& answers) {
    constexpr int kCancel = -1;
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (std::size_t i = 0; i < answers.size(); ++i)
        buttons.push_back({0, static_cast<int>(i), answers[i].c_str()});
    buttons.push_back({SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kCancel, "Cancel"});
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION,
                                    nullptr,
                                    title.c_str(),
                                    question.c_str(),
                                    static_cast<int>(buttons.size()),
                                    buttons.data(),
                                    nullptr};
    int chosen = kCancel;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) return kCancel;
    return chosen;
}

bool openUrlInBrowser(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

}  // namespace engine
