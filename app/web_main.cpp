// The browser entry of the game: its options come from the page's address
// (index.html?size=768x1024&trace=1), and it plays in the page, whose frames
// run the game after main() returns.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/game_entry.h"
#include "engine/backend/web/page_run.h"
#include "engine/backend/web/page_script.h"
#include "engine/backend/web/query_arguments.h"

namespace {

// Held upright, a phone or a tablet gives the game its screen, as the
// device's own view does: the visible size takes the window's shape, in
// device pixels, between the design's 3:4 and the 9:16 of a tall phone. The
// screens stretch their layout to the visible size on each axis, and past
// 9:16 (a 19.5:9 phone) round buttons and legs would turn into tall ovals:
// there the width is kept and bars fill the rest. A window lying on its side
// (a desktop's) keeps the usual upright size, letterboxed. An address that
// names a size, and a headless run, keep theirs.
void takeTheWindowsShape(std::vector<std::string>* arguments) {
    for (const char* own : {"--size", "--headless"})
        if (std::find(arguments->begin(), arguments->end(), own) != arguments->end()) return;
    const engine::Size window = engine::pageWindowPixels();
    if (window.height <= window.width) return;
    constexpr double kTallest = 16.0 / 9.0, kSquarest = 4.0 / 3.0;  // height over width
    const double height = std::min<double>(window.height, window.width * kTallest);
    const double width = std::min<double>(window.width, height / kSquarest);
    const std::string size = std::to_string(std::lround(width)) + "x" + std::to_string(std::lround(height));
    arguments->insert(arguments->begin() + 1, {"--size", size});
}

}  // namespace

int main() {
    std::vector<std::string> arguments;
    std::string error;
    if (!engine::argumentsFromQuery(engine::pageQuery(), &arguments, &error)) {
        engine::tellPageFinished(refuseOptions(error));
        return 2;
    }
    takeTheWindowsShape(&arguments);
    // A run that started tells the page itself when it ends; one that did
    // not (--help, a bad option, no WebGL) has ended already.
    bool started = false;
    const int exitCode = playGame(
        arguments, [&started](const engine::RunOptions& options, const engine::StartUpHook& startUp) {
            const int code = engine::runInPage(options, startUp);
            started = code == 0;
            return code;
        });
    if (!started) engine::tellPageFinished(exitCode);
    return exitCode;
}
