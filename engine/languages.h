// languages.h - the languages the game speaks to a grown-up, and the one
// this run speaks.
//
// The game has words only for grown-ups (the parental gate's), and they are
// pictures: a set for each language of assets/words/words.txt, from which
// the build makes knownLanguages(). A run settles on one language when it
// opens (game_run.h): the one --lang names, else the first of the
// platform's preferred languages that a language of the table serves, else
// English. Nothing but the words' pictures depends on it: the gate's keys,
// its numbers and every trace are the same in every language.
//
//   const Language& language = playerLanguage();
//   sprite->setPicture(std::string("gate_word_5") + language.pictureSuffix + ".png");
#pragma once

#include <string>
#include <vector>

namespace engine {

struct Language {
    const char* code;           // its tag in the table, "pt-BR"
    const char* name;           // in English, for the usage: "Portuguese (Brazil)"
    const char* pictureSuffix;  // put before ".png" of the English picture's name: ".pt-BR"; "" for English
    bool rightToLeft;           // its lines read from the right
    std::vector<const char*> serves;  // other tags it serves best, as "pt" for pt-BR
};

// In the table's order; English, the source of every translation, among them.
const std::vector<Language>& knownLanguages();
const Language& english();
// The language of this code, any case; null for none.
const Language* findLanguage(const std::string& code);

// The first of the preferred tags (best first, as a system lists them:
// "pt-PT", "zh_CN.UTF-8", "fr-CA") that a language serves, looked up as
// BCP 47's lookup does: the whole tag, then without its last subtag, and so
// on, against each language's code and the tags it serves, any case ("_"
// read as "-", a POSIX locale's ".charset" and "@modifier" ignored), each
// whole tag against every language before a shorter one. So pt-PT finds
// pt-BR through "pt", zh-TW the Traditional Chinese that serves it before
// zh-CN finds the Simplified through "zh", in_ID the Indonesian that serves
// the old code "in", and en-GB English. Null when none is served.
const Language* matchLanguage(const std::vector<std::string>& preferred);

// The run's language: `forced` (a code of the table, from --lang) when
// given, else matchLanguage(preferred), else English. Logged once, as
// "language: CODE" (with the preferred ones when none was known), by
// logSetting (log.h): it is no event of the game, so traces stay the same
// in every language.
const Language& settleLanguage(const std::string& forced, const std::vector<std::string>& preferred);
// English until a run settles on one.
const Language& playerLanguage();

}  // namespace engine
