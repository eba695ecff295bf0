#include "engine/backend/web/web_store.h"

#include <cstdlib>

#include "engine/log.h"

// Implemented in web_store.js; the strings are the caller's to free.
extern "C" {
char* pedimora_store_folder();
char* pedimora_store_read_problem();
void pedimora_store_persist();
}

namespace engine {

namespace {
std::string take(char* text) {
    std::string taken = text != nullptr ? text : "";
    std::free(text);
    return taken;
}
}  // namespace

std::string webStorePath() {
    static bool told = false;
    const std::string problem = take(pedimora_store_read_problem());
    if (!problem.empty() && !told)
        log("store: the browser's storage could not be read (%s); values last until the page closes",
            problem.c_str());
    told = true;
    return take(pedimora_store_folder()) + "/store.txt";
}

void persistWebStore() { pedimora_store_persist(); }

}  // namespace engine
