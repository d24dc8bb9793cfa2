#include "tests/frontend/smoke_support.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace Tovel::Frontend {
namespace {

namespace fs = std::filesystem;
using namespace Smoke;

const fs::path PopupScript =
    fs::path(TOVEL_SOURCE_DIR) / "content/scripts/ui_gallery_information_popup.txt";

struct GalleryRun {
    int exitCode = -1;
    std::string output;
    Picture picture;
};

// Boxes of the 1280 x 720 picture (from the top-left corner) where the gallery's home page has
// its parts: the heading (dark text on paper), the first button ("Information popup", white
// text on blue), and the left column with the page around it.
struct Box {
    int x0, y0, x1, y1;
};
constexpr Box Heading{240, 140, 1040, 190};
constexpr Box FirstButton{95, 208, 385, 252};
constexpr Box LeftColumn{45, 270, 340, 600};
// The information popup's dialog, centred on the screen, and its message line.
constexpr Box Dialog{360, 200, 920, 520};
constexpr Box Message{400, 330, 880, 390};

// Luma jumps of more than 60 between neighbours along the rows of the box: strokes of text.
int Edges(const Picture& p, Box b) {
    int edges = 0;
    for (int y = b.y0; y < b.y1; ++y) {
        for (int x = b.x0 + 1; x < b.x1; ++x) {
            edges += std::fabs(p.Luma(x, y) - p.Luma(x - 1, y)) > 60.0f ? 1 : 0;
        }
    }
    return edges;
}

int Darker(const Picture& p, float luma, Box b) {
    return (b.x1 - b.x0) * (b.y1 - b.y0) - p.CountBrighter(luma, b.x0, b.y0, b.x1, b.y1);
}

double MeanLuma(const Picture& p, Box b) {
    double total = 0;
    for (int y = b.y0; y < b.y1; ++y) {
        for (int x = b.x0; x < b.x1; ++x) {
            total += p.Luma(x, y);
        }
    }
    return total / ((b.x1 - b.x0) * (b.y1 - b.y0));
}

// Two runs of `tovel --scene ui-gallery` on a virtual screen: one left alone, one whose input
// script clicks "Information popup" at 1 s. Both stop at 2.5 s of game time, long after the
// home page has slid in (0.4 s) and the popup has opened, however slow the frames.
class UiGalleryWindow : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!HasXvfb()) {
            return;
        }
        fs::create_directories(Dir());
        s_home = Run("home", "");
        s_popup = Run("popup", " --script " + Quoted(PopupScript));
        // The same click, then Escape: the back action closes the popup and the game goes on.
        const fs::path backScript = Dir() / "popup_then_back.txt";
        std::ofstream(backScript) << ReadText(PopupScript) << "1.6 key Escape down\n"
                                  << "1.7 key Escape up\n";
        s_back = Run("back", " --script " + Quoted(backScript));
    }
    static void TearDownTestSuite() { fs::remove_all(Dir()); }
    void SetUp() override {
        if (!HasXvfb()) {
            GTEST_SKIP() << "xvfb-run is missing (install xvfb and xauth): gallery smoke test "
                            "skipped";
        }
    }

    static fs::path Dir() {
        return fs::temp_directory_path() / ("tovel_ui_gallery_" + std::to_string(::getpid()));
    }
    static GalleryRun Run(const std::string& name, const std::string& extra) {
        const fs::path data = Dir() / (name + "_data"), shot = Dir() / (name + ".png"),
                       out = Dir() / (name + ".txt");
        GalleryRun run;
        run.exitCode = RunShell(UnderXvfb(
            Quoted(TOVEL_EXE) + " --landscape --scene ui-gallery --data-dir " + Quoted(data) +
            " --seconds 2.5 --screenshot " + Quoted(shot) + extra + " > " + Quoted(out) + " 2>&1"));
        run.output = ReadText(out);
        run.picture = Picture::Load(shot);
        return run;
    }

    static inline GalleryRun s_home, s_popup, s_back;
};

TEST_F(UiGalleryWindow, HomePageShowsItsButtonsWithReadableText) {
    ASSERT_EQ(s_home.exitCode, 0) << s_home.output;
    ASSERT_EQ(s_home.picture.width, 1280) << s_home.output;
    ASSERT_EQ(s_home.picture.height, 720);
    EXPECT_GT(s_home.picture.Variance(), 200.0) << "the picture is blank";
    // Dark strokes over the paper: the heading.
    EXPECT_GT(Darker(s_home.picture, 90.0f, Heading), 1500);
    EXPECT_GT(Edges(s_home.picture, Heading), 1500);
    // White strokes over blue: the first button's text.
    EXPECT_GT(s_home.picture.CountBrighter(225.0f, FirstButton.x0, FirstButton.y0, FirstButton.x1,
                                           FirstButton.y1),
              300);
    EXPECT_GT(Edges(s_home.picture, FirstButton), 300);
    EXPECT_EQ(s_home.output.find("popup opened"), std::string::npos) << s_home.output;
    EXPECT_EQ(s_home.output.find("[error]"), std::string::npos) << s_home.output;
}

TEST_F(UiGalleryWindow, AScriptedClickOpensTheButtonsPopup) {
    ASSERT_EQ(s_popup.exitCode, 0) << s_popup.output;
    ASSERT_EQ(s_home.picture.width, 1280) << s_home.output;
    ASSERT_EQ(s_popup.picture.width, 1280) << s_popup.output;
    EXPECT_NE(s_popup.output.find("UI gallery - popup opened: InformationPopup"), std::string::npos)
        << s_popup.output;
    // The veil dims the page around the dialog...
    EXPECT_LT(MeanLuma(s_popup.picture, LeftColumn), MeanLuma(s_home.picture, LeftColumn) * 0.7)
        << "the page behind the popup is not dimmed";
    // ...and the dialog, on paper, carries its message.
    EXPECT_GT(MeanLuma(s_popup.picture, Dialog), 180.0);
    EXPECT_GT(Darker(s_popup.picture, 90.0f, Message), 500) << "no message text";
    EXPECT_GT(Edges(s_popup.picture, Message), 500);
    EXPECT_EQ(s_popup.output.find("[error]"), std::string::npos) << s_popup.output;
}

TEST_F(UiGalleryWindow, EscapeClosesThePopupInsteadOfLeaving) {
    ASSERT_EQ(s_back.exitCode, 0) << s_back.output;
    ASSERT_EQ(s_back.picture.width, 1280) << s_back.output;
    ASSERT_EQ(s_home.picture.width, 1280) << s_home.output;
    EXPECT_NE(s_back.output.find("UI gallery - popup opened: InformationPopup"), std::string::npos)
        << s_back.output;
    // The run lasted its 2.5 s, long enough for the popup to hide: the page is bright again.
    EXPECT_GT(MeanLuma(s_back.picture, LeftColumn), MeanLuma(s_home.picture, LeftColumn) * 0.9)
        << "the popup is still over the page";
    EXPECT_EQ(s_back.output.find("[error]"), std::string::npos) << s_back.output;
}

} // namespace
} // namespace Tovel::Frontend
