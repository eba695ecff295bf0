#include "engine/backend/desktop/backend_module.h"

#include <dlfcn.h>

#include "engine/backend/desktop/desktop_paths.h"

namespace engine {

void* loadModuleSymbol(const std::string& module, const char* symbol, std::string* error) {
    const std::string folder = executableFolder();
    const std::string path = folder.empty() ? module : modulePathFor(folder, module);
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
        *error = dlerror();
        return nullptr;
    }
    void* address = dlsym(handle, symbol);
    if (address == nullptr) *error = path + " has no " + symbol;
    return address;
}

}  // namespace engine
