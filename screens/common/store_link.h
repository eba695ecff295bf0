// store_link.h - the address of the game's page in the app store.
#pragma once

#include <string>

// $PEDIMORA_STORE_LINK when it is set (a build for another store or a
// test page), else the game's own store page.
std::string storePageLink();
