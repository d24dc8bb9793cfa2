/*
 * Checks how a POSIX locale name becomes an English language name, and which environment variable
 * supplies that name. Anything unrecognised ends up as English.
 */
#include "engine/platform/device_language.h"
#include "tests/engine/platform/fake_environment.h"

#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

TEST(DeviceLanguage, LocaleNames) {
    // Only the language part counts: territory, codeset and modifier are ignored, and so is case.
    // The three-letter "fil" must be matched whole, not by its first two letters.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"fr_FR.UTF-8", "French"},
        {"de_DE@euro", "German"},
        {"en_GB.utf8", "English"},
        {"pt_BR", "Portuguese"},
        {"zh_CN.GB2312", "Chinese"},
        {"ja", "Japanese"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"FR_fr", "French"},
        {"fil_PH", "Filipino"},
        {"C", "English"},
        {"C.UTF-8", "English"},
        {"POSIX", "English"},
        {"", "English"},
        {"xx_YY.UTF-8", "English"},
        {"f", "English"},
    };
    for (const auto& [locale, language] : cases) {
        EXPECT_EQ(LanguageNameFromLocale(locale), language) << locale;
    }
}

TEST(DeviceLanguage, VariablesOverrideInPosixOrder) {
    using Testing::FakeEnvironment;
    // LC_ALL comes before LC_MESSAGES, and LC_MESSAGES before LANG; the three differ so that the
    // result shows which one was used.
    EXPECT_EQ(SystemLanguageName(FakeEnvironment(
                  {{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "it_IT"}})),
              "German");
    EXPECT_EQ(SystemLanguageName(
                  FakeEnvironment({{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "it_IT"}})),
              "French")
        << "an empty variable is not set";
    EXPECT_EQ(SystemLanguageName(FakeEnvironment({{"LANG", "it_IT.UTF-8"}})), "Italian");
    EXPECT_EQ(SystemLanguageName(FakeEnvironment({})), "English");
}

} // namespace
} // namespace Tovel::Engine
