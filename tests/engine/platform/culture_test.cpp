/*
 * Checks the built-in culture list and the lookup from a language's English name to one culture.
 * The list must be free of duplicates and sorted by language code, and the lookup must lead each
 * listed language back to its own code. Some well-known entries are pinned by value.
 */
#include "engine/platform/culture.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace Tovel::Engine {
namespace {

std::string_view LanguageCode(const CultureInfo& culture) {
    // "fr-FR" gives "fr"; with no hyphen, find returns npos and the whole identifier is kept.
    return culture.identifier.substr(0, culture.identifier.find('-'));
}

TEST(Culture, ListIsLargeAndWellFormed) {
    const auto cultures = SpecificCultures();
    EXPECT_GE(cultures.size(), 20u);
    std::set<std::string_view> identifiers;
    bool pointDecimal = false;
    bool commaDecimal = false;
    for (const CultureInfo& c : cultures) {
        // insert reports false in second when the identifier is already in the set.
        EXPECT_TRUE(identifiers.insert(c.identifier).second) << "twice: " << c.identifier;
        EXPECT_NE(c.identifier.find('-'), std::string_view::npos) << c.identifier;
        EXPECT_FALSE(c.englishName.empty()) << c.identifier;
        EXPECT_FALSE(c.decimalSeparator.empty()) << c.identifier;
        EXPECT_FALSE(c.groupSeparator.empty()) << c.identifier;
        // With equal separators a written number such as 1,234 could be read two ways.
        EXPECT_NE(c.decimalSeparator, c.groupSeparator) << c.identifier;
        pointDecimal |= c.decimalSeparator == ".";
        commaDecimal |= c.decimalSeparator == ",";
    }
    EXPECT_TRUE(pointDecimal);
    EXPECT_TRUE(commaDecimal);
}

TEST(Culture, OrderIsByLanguageCodeWithEachLanguageTogether) {
    const auto cultures = SpecificCultures();
    for (std::size_t i = 1; i < cultures.size(); ++i) {
        // Comparing neighbours is enough: in a sorted list, equal codes end up side by side.
        EXPECT_LE(LanguageCode(cultures[i - 1]), LanguageCode(cultures[i]))
            << cultures[i - 1].identifier << " before " << cultures[i].identifier;
    }
}

TEST(Culture, ChoiceByLanguageName) {
    // The last three rows fix the fallback to en-US for an unknown name, an empty name and a name
    // in the wrong case.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"French", "fr-FR"},     {"English", "en-US"},   {"German", "de-DE"},
        {"Portuguese", "pt-BR"}, {"Norwegian", "nb-NO"}, {"Thai", "th-TH"},
        {"Klingon", "en-US"},    {"", "en-US"},          {"french", "en-US"},
    };
    for (const auto& [language, identifier] : cases) {
        EXPECT_EQ(ChooseCulture(language).identifier, identifier) << "'" << language << "'";
    }
}

TEST(Culture, SeparatorsOfKnownCultures) {
    EXPECT_EQ(ChooseCulture("French").decimalSeparator, ",");
    // A narrow no-break space, easily mistaken for a plain one and longer than one byte in UTF-8.
    EXPECT_EQ(ChooseCulture("French").groupSeparator, "\u202F");
    EXPECT_EQ(ChooseCulture("German").groupSeparator, ".");
    EXPECT_EQ(ChooseCulture("English").decimalSeparator, ".");
    EXPECT_EQ(ChooseCulture("English").groupSeparator, ",");
}

// The first match wins, so no language's name may be found in an earlier culture of another
// language (as "Malay" would be in "Malayalam").
TEST(Culture, EveryLanguageFindsItsOwnCulture) {
    for (const CultureInfo& c : SpecificCultures()) {
        // Keeps the part before the bracketed region, so "French (France)" gives "French". Codes
        // are compared, not identifiers, since a language may have several cultures.
        const std::string_view language = c.englishName.substr(0, c.englishName.find(" ("));
        EXPECT_EQ(LanguageCode(ChooseCulture(language)), LanguageCode(c)) << language;
    }
}

} // namespace
} // namespace Tovel::Engine
