// sdl_locales.h - the languages the desktop's user prefers.
//
// Read from the environment as gettext reads it for a program's messages,
// so that the game speaks as the other translated programs of a Linux
// desktop do (SDL's own list reads LANG first and no LC_ variable):
//
//   1. the locale of messages is the first of LC_ALL, LC_MESSAGES and LANG
//      that is set and not empty, else C;
//   2. LANGUAGE, a list of locales best first with a colon between them
//      ("pt_BR:pt:de"), comes before it, unless that locale is C or POSIX,
//      where LANGUAGE is ignored;
//   3. the locale itself comes last, unless it is C or POSIX.
//
// Each entry is given as it is written ("de_DE.UTF-8"), for matchLanguage
// (languages.h) to read, which matches its language and region against the
// table's tags. A locale need not be installed to be read.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The preferred locales of an environment; `variable` gives a variable's
// value, "" when it is unset.
std::vector<std::string> gettextLocales(const std::function<std::string(const char* name)>& variable);

// gettextLocales() of this process's environment.
std::vector<std::string> preferredLocales();

}  // namespace engine
