#include "screens/common/store_link.h"

#include <cstdlib>

std::string storePageLink() {
    if (const char* link = std::getenv("PEDIMORA_STORE_LINK")) return link;
    return "https://pedimora.example/get";
}
