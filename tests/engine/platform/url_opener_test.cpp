/*
 * Checks which addresses count as web addresses and what happens to them when opened. A headless
 * opener records the accepted ones; otherwise a launcher program is started with the address, and
 * a small script in a temporary folder plays that program and reports its arguments through a
 * file.
 */
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/url_opener.h"
#include "tests/support/temp_folder.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace Tovel::Engine {
namespace {

TEST(UrlOpener, OnlyWebAddressesAreAccepted) {
    // An accepted address has http or https in either case, then two slashes, a host, and no white
    // space. Shell characters such as ; and $ are allowed, because the launcher receives the
    // address as an argument and no shell reads it.
    const std::pair<std::string_view, bool> cases[] = {
        {"https://example.com/page?x=1#top", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"https://example.com/a;b$c'd", true},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"", false},
        {"example.com", false},
        {"https:example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nsecond line", false},
        {"-https://example.com", false},
        {" https://example.com", false},
    };
    for (const auto& [url, ok] : cases) {
        EXPECT_EQ(IsWebAddress(url), ok) << "'" << url << "'";
    }
}

TEST(UrlOpener, HeadlessRecordsAcceptedAddressesOnly) {
    UrlOpener opener(true);
    LogCapture log;
    EXPECT_TRUE(opener.Open("https://example.com/store"));
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_TRUE(log.Contains("only http and https", LogLevel::Error));
    EXPECT_EQ(opener.Recorded(), std::vector<std::string>{"https://example.com/store"});
}

// The launcher is a stand-in program that writes its arguments to a file, so the test sees
// exactly what it was given and whether anything in the address ran.
class UrlLauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_launcher = m_folder / "launcher";
        // Prints the argument count and then each argument, with a bar after each. The output goes
        // to args.tmp and is renamed to args when complete, so the waiting test never reads half
        // of it.
        const std::string script = "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" +
                                   (m_folder / "args.tmp").string() + "\"\nmv \"" +
                                   (m_folder / "args.tmp").string() + "\" \"" +
                                   (m_folder / "args").string() + "\"\n";
        ASSERT_TRUE(WriteFileAtomically(m_launcher, script));
        std::filesystem::permissions(m_launcher, std::filesystem::perms::owner_all);
    }

    // The launcher runs detached, so its output is awaited rather than assumed.
    std::string AwaitArguments() const {
        std::string text;
        // Tries up to 500 times with 10 ms between, about five seconds. On a timeout the caller's
        // comparison fails.
        for (int i = 0; i < 500 && !ReadWholeFile(m_folder / "args", text); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    }

    Testing::TempFolder m_folder;
    std::filesystem::path m_launcher;
};

TEST_F(UrlLauncherTest, AddressIsOneArgumentAndNothingInItRuns) {
    // A shell would expand ${IFS} to white space and so run touch on this path. The file's absence
    // shows that none of the three quoting forms was interpreted.
    const std::string pwned = (m_folder / "pwned").string();
    // Spaces are refused, so the hostile address uses none.
    const std::string hostile = "https://example.com/?q=';touch${IFS}" + pwned + ";'$(touch${IFS}" +
                                pwned + ")`touch${IFS}" + pwned + "`";
    UrlOpener opener(false, m_launcher.string());
    ASSERT_TRUE(opener.Open(hostile));
    // The leading 1 is the argument count: the address was not split.
    EXPECT_EQ(AwaitArguments(), "1|" + hostile + "|");
    EXPECT_FALSE(std::filesystem::exists(pwned));
    EXPECT_TRUE(opener.Recorded().empty());
}

TEST_F(UrlLauncherTest, MissingLauncherIsReported) {
    UrlOpener opener(false, (m_folder / "no-such-program").string());
    LogCapture log;
    EXPECT_FALSE(opener.Open("https://example.com"));
    EXPECT_TRUE(log.Contains("cannot start", LogLevel::Error));
}

} // namespace
} // namespace Tovel::Engine
