// The browser entry of the game: its options come from the page's address
// (index.html?size=768x1024&trace=1), and it plays in the page, whose frames
// run the game after main() returns.
#include <string>
#include <vector>

#include "app/game_entry.h"
#include "engine/backend/web/page_run.h"
#include "engine/backend/web/page_script.h"
#include "engine/backend/web/query_arguments.h"

int main() {
    std::vector<std::string> arguments;
    std::string error;
    if (!engine::argumentsFromQuery(engine::pageQuery(), &arguments, &error)) {
        engine::tellPageFinished(refuseOptions(error));
        return 2;
    }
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
