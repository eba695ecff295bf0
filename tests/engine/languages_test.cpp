// The language a run speaks to a grown-up: found in the system's preferred
// languages as BCP 47's lookup finds it, forced by --lang, English else.
#include "engine/languages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/trace.h"

namespace {

using engine::Language;

struct Case {
    std::vector<std::string> preferred;
    const char* chosen;  // null: none is served
};

TEST(MatchLanguage, FindsTheFirstPreferredLanguageThatTheTableServes) {
    const std::vector<Case> cases{
        {{"ja"}, "ja"},
        {{"ja-JP"}, "ja"},        // a region the table does not name
        {{"EN-gb"}, "en"},        // any case
        {{"de_DE.UTF-8"}, "de"},  // a POSIX locale
        {{"fr_FR@euro"}, "fr"},
        {{"es-419"}, "es"},
        {{"pt-BR"}, "pt-BR"},
        {{"pt-PT"}, "pt-BR"},  // through "pt", which pt-BR serves
        {{"pt"}, "pt-BR"},
        {{"zh-CN"}, "zh-Hans"},
        {{"zh-Hans-CN"}, "zh-Hans"},
        {{"zh-TW"}, "zh-Hant"},  // a region that Traditional Chinese serves
        {{"zh-HK"}, "zh-Hant"},
        {{"zh-Hant-HK"}, "zh-Hant"},
        {{"zh-SG"}, "zh-Hans"},  // through "zh"
        {{"zh"}, "zh-Hans"},
        {{"in-ID"}, "id"},  // old codes, as Java and older Android give them
        {{"iw"}, "he"},
        {{"no-NO"}, "nb"},
        {{"nn"}, "nb"},
        {{"ar-EG"}, "ar"},
        {{"sr-RS", "ru-RU", "en-US"}, "ru"},  // the first that is served, not the first listed
        {{"xx-YY", "nl-BE", "de"}, "nl"},
        {{"p"}, nullptr},  // a subtag is matched whole
        {{"C"}, nullptr},
        {{"sr", "xx-YY"}, nullptr},
        {{}, nullptr},
    };
    for (const Case& c : cases) {
        std::string preferred;
        for (const std::string& tag : c.preferred) preferred += tag + " ";
        const Language* language = engine::matchLanguage(c.preferred);
        if (!c.chosen) {
            EXPECT_EQ(language, nullptr) << preferred << "found " << language->code;
            continue;
        }
        ASSERT_NE(language, nullptr) << preferred;
        EXPECT_STREQ(language->code, c.chosen) << preferred;
    }
}

class SettledLanguage : public ::testing::Test {
protected:
    SettledLanguage() {
        engine::setLogSink([this](const std::string& line) { log.push_back(line); });
        engine::setTraceSink([this](const std::string& line) { trace.push_back(line); });
    }
    ~SettledLanguage() override {
        engine::setLogSink({});
        engine::setTraceSink({});
        engine::settleLanguage("en", {});
    }
    std::vector<std::string> log;
    std::vector<std::string> trace;
};

TEST_F(SettledLanguage, IsForcedByItsCodeOrElseChosenOrElseEnglishAndLoggedButNotTraced) {
    EXPECT_STREQ(engine::settleLanguage("ja", {"de"}).code, "ja");
    EXPECT_STREQ(engine::playerLanguage().code, "ja");
    EXPECT_STREQ(engine::settleLanguage("", {"fr-CA", "de"}).code, "fr");
    EXPECT_STREQ(engine::settleLanguage("", {"sr-RS", "C"}).code, "en");
    EXPECT_STREQ(engine::settleLanguage("", {}).code, "en");
    EXPECT_EQ(
        log, (std::vector<std::string>{"language: ja", "language: fr",
                                       "language: en, as none of the preferred languages (sr-RS, C) is known",
                                       "language: en"}));
    EXPECT_TRUE(trace.empty()) << trace.front();
}

// Whatever the table holds: each language is chosen by its code, by its
// code with a region, and by every tag it serves, and has pictures of its
// own; English, the source, keeps the plain names.
TEST(KnownLanguages, AreEachChosenByTheirCodeAndTheTagsTheyServeWithPicturesOfTheirOwn) {
    std::set<std::string> suffixes;
    for (const Language& language : engine::knownLanguages()) {
        const std::string code = language.code;
        suffixes.insert(language.pictureSuffix);
        EXPECT_EQ(engine::findLanguage(code), &language) << code;
        std::vector<std::string> tags{code, code + "-ZZ"};
        tags.insert(tags.end(), language.serves.begin(), language.serves.end());
        for (const std::string& tag : tags) EXPECT_EQ(engine::matchLanguage({tag}), &language) << tag;
    }
    EXPECT_EQ(suffixes.size(), engine::knownLanguages().size());
    EXPECT_STREQ(engine::english().pictureSuffix, "");
    EXPECT_STREQ(engine::findLanguage("ZH-hans")->code, "zh-Hans");
    EXPECT_EQ(engine::findLanguage("zh"), nullptr) << "--lang takes a code of the table, not a tag it serves";
}

}  // namespace
