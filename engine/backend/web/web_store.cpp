#include "engine/backend/web/web_store.h"

#include <cstdlib>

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

Platform::Store webStore() {
    const std::string problem = take(pedimora_store_read_problem());
    if (!problem.empty()) return {"", {}, "the browser's storage could not be read (" + problem + ")"};
    return {take(pedimora_store_folder()) + "/store.txt", [] { pedimora_store_persist(); }, ""};
}

}  // namespace engine
