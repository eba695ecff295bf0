#include "engine/backend/web/open_link.h"

// Implemented in open_link.js.
extern "C" int pedimora_open_link(const char* url);

namespace engine {

bool openLinkInNewTab(const std::string& url) { return pedimora_open_link(url.c_str()) != 0; }

}  // namespace engine
