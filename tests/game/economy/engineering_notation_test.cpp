/*
 * Checks how MathHelper::ConvertToEngineeringNotation turns integers and floats into short text
 * with a suffix. One table drives the integer form under a point and a comma culture, while
 * separate cases cover the cutting of digits, the float form and saturation. Those tests pass the
 * culture in each call and need no fixture. The last test uses the game fixture, because the form
 * without a culture argument follows ApplicationManager::s.currentCulture.
 */
#include "engine/platform/culture.h"
#include "game/util/math_helper.h"
#include "tests/game/util/comma_decimal_locale.h"
#include "tests/game/util/culture_by_name.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>
#include <limits>

namespace Tovel {
namespace {

using Testing::CultureByName;

struct Row {
    std::int64_t value;
    const char* point;
    const char* comma;
};

// A minus sign uses up one of the three significant places once a number is shortened: 1234567
// keeps three digits as 1.23M, but -1234 keeps two as -1.2K. Zeros at the end are dropped, so 1000
// gives 1K. The smallest 64-bit value has no positive counterpart, so its row would catch a plain
// negation.
constexpr Row Table[] = {
    {0, "0", "0"},
    {999, "999", "999"},
    {1000, "1K", "1K"},
    {1500, "1.5K", "1,5K"},
    {12345, "12.3K", "12,3K"},
    {123456, "123K", "123K"},
    {1234567, "1.23M", "1,23M"},
    {-1234, "-1.2K", "-1,2K"},
    {-999, "-999", "-999"},
    {1000000000, "1B", "1B"},
    {std::numeric_limits<std::int64_t>::max(), "9.22Qi", "9,22Qi"},
    {std::numeric_limits<std::int64_t>::min(), "-9.2Qi", "-9,2Qi"},
};

TEST(EngineeringNotationTest, TableUnderPointAndCommaCultures) {
    for (const Row& row : Table) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(row.value, 3, 3, CultureByName("en-US")),
                  row.point);
        EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(row.value, 3, 3, CultureByName("fr-FR")),
                  row.comma);
        // Two decimals give the same text as three: with three significant digits and at least one
        // before the point, no more than two can follow it.
        EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(row.value, 3, 2, CultureByName("en-US")),
                  row.point);
    }
}

TEST(EngineeringNotationTest, DigitsAreCutNeverRounded) {
    const auto& en = CultureByName("en-US");
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(1999, 3, 3, en), "1.99K");
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(999999, 3, 3, en), "999K");
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(1999, 3, 1, en), "1.9K");
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(1999, 3, 0, en), "1K");
    // A negative number of decimals acts like zero.
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(1999, 3, -5, en), "1K");
    // Digits before the point are kept even when they outnumber the significant digits asked for.
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(12345, 1, 3, en), "12K");
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(1234567, 5, 5, en), "1.2345M");
    // Short numbers are whole and never grouped.
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(1234567, 10, 3, CultureByName("de-DE")),
              "1234567");
}

TEST(EngineeringNotationTest, FloatForm) {
    const auto& en = CultureByName("en-US");
    const auto& fr = CultureByName("fr-FR");
    // Below (significant - decimals) x 10: grouped with two decimals.
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(5.5f, 3, 2, en), "5.50");
    // The limit here is (3 - 3) x 10 = 0, so a negative value falls below it and takes the grouped
    // form.
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(-1234.5f, 3, 3, en), "-1,234.50");
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(-1234.5f, 3, 3, fr), "-1\u202F234,50");
    // Otherwise cut to an integer.
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(1599.9f, 3, 3, en), "1.59K");
    // The limit is (3 - 2) x 10 = 10, and 12.9 is above it, so the fraction is cut.
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(12.9f, 3, 2, fr), "12");
    // Not a number reads as 0; too large saturates instead of wrapping.
    EXPECT_EQ(
        MathHelper::ConvertToEngineeringNotation(std::numeric_limits<float>::quiet_NaN(), 3, 3, en),
        "0");
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(1e30f, 3, 3, en), "9.22Qi");
}

class EngineeringNotationCultureTest : public Testing::GameFixture {};

TEST_F(EngineeringNotationCultureTest, FollowsThePlayersCultureWhateverTheProcessLocale) {
    // The process locale writes decimals with a comma for the whole test, so the point in 1.5K
    // can't come from it.
    Testing::CommaDecimalLocale processLocale;
    // Before a culture is chosen, numbers are written as the invariant culture does.
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(std::int64_t{1500}, 3, 3), "1.5K");
    ApplicationManager::s.currentCulture = CultureByName("de-DE");
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(std::int64_t{1500}, 3, 3), "1,5K");
    ApplicationManager::s.currentCulture = CultureByName("en-GB");
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(std::uint64_t{1234567}, 3, 3), "1.23M");
    // Money beyond the signed range is written as the signed maximum, never as a negative.
    EXPECT_EQ(
        MathHelper::ConvertToEngineeringNotation(std::numeric_limits<std::uint64_t>::max(), 3, 3),
        "9.22Qi");
    // A plain int has to find an overload without a cast.
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(12345, 3, 3), "12.3K");
}

} // namespace
} // namespace Tovel
