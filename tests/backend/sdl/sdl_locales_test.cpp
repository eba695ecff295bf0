// The window's language from the environment, read as gettext reads it:
// LANGUAGE's list first unless the locale is C or POSIX, then the locale
// (the first of LC_ALL, LC_MESSAGES and LANG that is set), each matched
// against the table's tags.
#include "engine/backend/sdl/sdl_locales.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/languages.h"

namespace {

using Environment = std::map<std::string, std::string>;

std::vector<std::string> localesOf(const Environment& environment) {
    return engine::gettextLocales([&environment](const char* name) {
        const auto found = environment.find(name);
        return found == environment.end() ? std::string() : found->second;
    });
}

std::string described(const Environment& environment) {
    std::string text;
    for (const auto& [name, value] : environment) text += name + "=" + value + " ";
    return text;
}

TEST(GettextLocales, AreLanguagesListThenTheFirstLocaleVariableSet) {
    EXPECT_EQ(localesOf({{"LANGUAGE", "ja:de"}, {"LANG", "de_DE.UTF-8"}}),
              (std::vector<std::string>{"ja", "de", "de_DE.UTF-8"}));
    EXPECT_EQ(
        localesOf({{"LANGUAGE", ":pt_BR::"}, {"LC_ALL", "fr_FR"}, {"LC_MESSAGES", "sv_SE"}, {"LANG", "de"}}),
        (std::vector<std::string>{"pt_BR", "fr_FR"}))
        << "empty entries skipped; LC_ALL hides the others";
    EXPECT_EQ(localesOf({{"LANGUAGE", "ja"}, {"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}),
              std::vector<std::string>{});
    EXPECT_EQ(localesOf({}), std::vector<std::string>{});
}

struct Case {
    Environment environment;
    const char* chosen;  // null: none served, the words in English
};

TEST(GettextLocales, ChooseTheLanguageAsTheDesktopsTranslatedProgramsDo) {
    const std::vector<Case> cases{
        // The order of the variables.
        {{{"LANGUAGE", "ja:de"}, {"LANG", "de_DE.UTF-8"}}, "ja"},
        {{{"LC_ALL", "ko_KR.UTF-8"}}, "ko"},
        {{{"LC_MESSAGES", "sv_SE.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "sv"},
        {{{"LC_ALL", "da_DK.UTF-8"}, {"LC_MESSAGES", "sv_SE.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "da"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "uk_UA.UTF-8"}}, "uk"},  // empty is unset
        {{{"LANGUAGE", "sr:xx:pt_PT"}, {"LANG", "de_DE.UTF-8"}}, "pt-BR"},  // the first served of the list
        {{{"LANGUAGE", "sr"}, {"LANG", "de_DE.UTF-8"}}, "de"},              // then the locale
        // The C locale ignores LANGUAGE, and so does no locale at all.
        {{{"LANGUAGE", "ja"}, {"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, nullptr},
        {{{"LANGUAGE", "fr"}, {"LANG", "POSIX"}}, nullptr},
        {{{"LANGUAGE", "fr"}}, nullptr},
        {{{"LANGUAGE", "fr"}, {"LANG", "C.UTF-8"}}, "fr"},  // a locale of its own, not C
        {{{"LANG", "C"}}, nullptr},
        // Language and region against the table's tags.
        {{{"LANG", "zh_TW.UTF-8"}}, "zh-Hant"},
        {{{"LANG", "zh_HK.Big5-HKSCS"}}, "zh-Hant"},
        {{{"LANG", "zh_MO.UTF-8"}}, "zh-Hant"},
        {{{"LANG", "zh_CN.GB18030"}}, "zh-Hans"},
        {{{"LANG", "zh_SG.UTF-8"}}, "zh-Hans"},
        {{{"LANGUAGE", "zh_TW:zh_CN"}, {"LANG", "zh_TW.UTF-8"}}, "zh-Hant"},
        {{{"LANG", "pt_PT.UTF-8@euro"}}, "pt-BR"},
        {{{"LANG", "sr_RS@latin"}}, nullptr},
        // Old codes as their current ones, and Norwegian's written forms.
        {{{"LANG", "in_ID.UTF-8"}}, "id"},
        {{{"LANG", "iw_IL.UTF-8"}}, "he"},
        {{{"LANG", "no_NO.UTF-8"}}, "nb"},
        {{{"LANG", "nn_NO.UTF-8"}}, "nb"},
        {{{"LANG", "nb_NO.UTF-8"}}, "nb"},
        // The other new languages by their locales.
        {{{"LANG", "vi_VN"}}, "vi"},
        {{{"LANG", "th_TH.UTF-8"}}, "th"},
        {{{"LANG", "bn_BD"}}, "bn"},
        {{{"LANG", "bn_IN.UTF-8"}}, "bn"},
        {{{"LANG", "ur_PK"}}, "ur"},
        {{{"LANG", "fa_IR.UTF-8"}}, "fa"},
        {{{"LANG", "he_IL.UTF-8"}}, "he"},
        {{{"LANG", "ms_MY.UTF-8"}}, "ms"},
        {{{"LANG", "sv_FI.UTF-8"}}, "sv"},
    };
    for (const Case& c : cases) {
        const engine::Language* language = engine::matchLanguage(localesOf(c.environment));
        if (!c.chosen) {
            EXPECT_EQ(language, nullptr) << described(c.environment) << "found " << language->code;
            continue;
        }
        ASSERT_NE(language, nullptr) << described(c.environment);
        EXPECT_STREQ(language->code, c.chosen) << described(c.environment);
    }
}

}  // namespace
