/*
 * Checks with tables how version text is split into numbers, printed and ordered, and how the
 * build line is put together. A piece that cannot be read becomes -1 instead of failing the whole
 * text, and that value then takes part in printing and comparing like any other number.
 */
#include "game/app/build_infos.h"
#include "game/app/version_handler.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

// Empty text still gives one component, -1, and so does an empty piece beside a dot. Spaces around
// a number and a single leading sign are accepted, trailing letters are not. 2147483647 is the
// largest value that fits; one more gives -1 rather than wrapping round.
TEST(VersionParser, ParsesDottedComponentsAndMarksBadPiecesAsMinusOne) {
    struct Case {
        const char* text;
        std::vector<std::int32_t> expected;
    };
    const Case cases[] = {
        {"1.4.12", {1, 4, 12}}, {"", {-1}},           {"1.a.3", {1, -1, 3}},
        {"2.", {2, -1}},        {".5", {-1, 5}},      {"7", {7}},
        {"-3.2", {-3, 2}},      {"1..2", {1, -1, 2}}, {"2147483647.2147483648", {2147483647, -1}},
        {" 1 .+2", {1, 2}},     {"1.2x", {1, -1}},    {"+", {-1}},
        {"+-1", {-1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VersionParser::GetParsedVersion(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(VersionHandler, ToStringJoinsComponents) {
    EXPECT_EQ(VersionHandler("1.4.12").ToString(), "1.4.12");
    // Printing works from the parsed numbers, so the original "a" is gone.
    EXPECT_EQ(VersionHandler("1.a.3").ToString(), "1.-1.3");
    EXPECT_EQ(VersionHandler("").ToString(), "-1");
}

// Components are compared as numbers from the left, so 1.10 is above 1.9. When one version runs
// out first it is the lower, which puts 1.2 below 1.2.0. An unreadable piece counts as -1 and so
// sorts below 0.
TEST(VersionHandler, ComparisonTable) {
    struct Case {
        const char* a;
        const char* b;
        int order; // -1: a < b, 0: equal, 1: a > b
    };
    const Case cases[] = {
        {"1.2", "1.2", 0}, {"1.2", "1.2.0", -1},  {"1.10", "1.9", 1},  {"1.4.12", "1.4.2", 1},
        {"", "0", -1},     {"", "0.0.1", -1},     {"2", "1.99.99", 1}, {"1.a", "1.0", -1},
        {"0.9", "1", -1},  {"1.2.3", "1.2.3", 0}, {"1.2.0", "1.2", 1}, {"", "", 0},
    };
    for (const Case& c : cases) {
        const VersionHandler a(c.a);
        const VersionHandler b(c.b);
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        // One expected order decides the answer of all the operators, so they cannot disagree with
        // each other.
        EXPECT_EQ(a == b, c.order == 0);
        EXPECT_EQ(a != b, c.order != 0);
        EXPECT_EQ(a < b, c.order < 0);
        EXPECT_EQ(a <= b, c.order <= 0);
        EXPECT_EQ(a > b, c.order > 0);
        EXPECT_EQ(a >= b, c.order >= 0);
        EXPECT_EQ(a.Equals(b), c.order == 0);
        // The same six with the text on the right.
        EXPECT_EQ(a == std::string_view(c.b), c.order == 0);
        EXPECT_EQ(a != std::string_view(c.b), c.order != 0);
        EXPECT_EQ(a < std::string_view(c.b), c.order < 0);
        EXPECT_EQ(a <= std::string_view(c.b), c.order <= 0);
        EXPECT_EQ(a > std::string_view(c.b), c.order > 0);
        EXPECT_EQ(a >= std::string_view(c.b), c.order >= 0);
    }
}

TEST(BuildInfos, PrintsApplicationVersionAndBuildNumber) {
    BuildInfos infos;
    infos.SetBuildVersionNumber("87");
    EXPECT_EQ(infos.GetBuildVersionNumber(), "87");
    // Printed before SetApplicationVersion is called: the line does not depend on it.
    EXPECT_EQ(infos.PrintableBuildInfos(),
              "v" + std::string(BuildInfos::GetApplicationVersion()) + " #87");
    infos.SetApplicationVersion();
    EXPECT_EQ(infos.AppVersion(), BuildInfos::GetApplicationVersion());
    EXPECT_FALSE(BuildInfos::GetApplicationVersion().empty());
}

} // namespace
} // namespace Tovel
