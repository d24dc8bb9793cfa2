/*
 * Runs the game once for each outfit index, with a save prepared to wear it, and keeps the last
 * picture of each run. Every pair of pictures is then compared in two boxes: one on the player,
 * which must differ, and one in the field, which must stay the same. The second box is the
 * control, since it shows that a difference on the player comes from the outfit and not from the
 * scene. The runs must all finish before the comparison starts, because each picture is needed
 * against every other.
 */
#include "engine/platform/atomic_file.h"
#include "game/data/save_file_codec.h"
#include "game/data/saved_datas.h"
#include "tests/frontend/smoke_support.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace Tovel::Frontend {
namespace {

namespace fs = std::filesystem;
using namespace Smoke;

// The outfits of the repository's contents, in their order.
constexpr int Outfits = 5;

// Mean colour difference (all three channels) over a box around a centre.
double MeanColourDifference(const Picture& a, const Picture& b, int cx, int cy, int halfW,
                            int halfH) {
    double total = 0;
    int count = 0;
    // The box is half-open and clipped to both pictures: centre 640 with half height 20 covers
    // rows 620 to 659.
    for (int y = std::max(cy - halfH, 0); y < std::min({cy + halfH, a.height, b.height}); ++y) {
        for (int x = std::max(cx - halfW, 0); x < std::min({cx + halfW, a.width, b.width}); ++x) {
            // Four bytes per pixel, of which the first three are compared. The offset uses a's
            // width for both pictures, so they must be equally wide; the test asserts 720 for
            // each.
            const std::size_t at = (static_cast<std::size_t>(y) * a.width + x) * 4;
            for (std::size_t c = 0; c < 3; ++c) {
                total += std::abs(int{a.rgba[at + c]} - int{b.rgba[at + c]});
            }
            ++count;
        }
    }
    // A box wholly outside the pictures counts no pixels and gives 0 instead of dividing by zero.
    return count > 0 ? total / (3.0 * count) : 0.0;
}

// The game in a portrait virtual screen, once per outfit, each with a save that wears it; the
// player stands where the world starts, in the middle of the picture.
TEST(OutfitWindow, EachEquippedOutfitChangesThePlayersLook) {
    if (!HasXvfb()) {
        GTEST_SKIP() << "xvfb-run is missing (install xvfb and xauth): outfit window test skipped";
    }
    const fs::path dir =
        fs::temp_directory_path() / ("tovel_outfit_window_" + std::to_string(::getpid()));
    std::vector<Picture> pictures;
    for (int outfit = 0; outfit < Outfits; ++outfit) {
        const fs::path data = dir / ("data" + std::to_string(outfit));
        fs::create_directories(data);
        SavedDatas record;
        record.unlockableContentDataList.emplace(3);
        record.unlockableContentDataList->front().currentUnlockableContentID = outfit;
        // All five are owned in every save, so the worn index is the one thing that differs
        // between the runs.
        record.unlockableContentDataList->front().unlockedContentList = {0, 1, 2, 3, 4};
        const auto bytes = EncodeSavedDatas(record);
        ASSERT_TRUE(bytes);
        ASSERT_TRUE(Engine::WriteFileAtomically(SavedDatas::path(data), bytes.value()));
        const fs::path shot = dir / ("outfit" + std::to_string(outfit) + ".png"),
                       out = dir / ("outfit" + std::to_string(outfit) + ".txt");
        const int rc = RunShell(UnderXvfb(Quoted(TOVEL_EXE) + " --data-dir " + Quoted(data) +
                                              " --seconds 3.5 --screenshot " + Quoted(shot) +
                                              " > " + Quoted(out) + " 2>&1",
                                          "720x1280x24"));
        ASSERT_EQ(rc, 0) << ReadText(out);
        pictures.push_back(Picture::Load(shot));
        ASSERT_EQ(pictures.back().width, 720) << ReadText(out);
    }
    for (int a = 0; a < Outfits; ++a) {
        // Starting at a + 1 takes each pair once and never a picture with itself: 5 outfits make
        // 10 pairs.
        for (int b = a + 1; b < Outfits; ++b) {
            // A box of 28 x 40 pixels, small enough that the player and not the ground dominates
            // the mean.
            const double around = MeanColourDifference(pictures[a], pictures[b], 360, 640, 14, 20);
            const double far = MeanColourDifference(pictures[a], pictures[b], 360, 300, 45, 40);
            std::printf("outfits %d and %d: %.1f around the player, %.1f in the field\n", a, b,
                        around, far);
            EXPECT_GT(around, 8.0) << "outfits " << a << " and " << b << " look alike";
            EXPECT_LT(far, 1.0) << "the field behind changed between outfits " << a << " and " << b;
        }
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace Tovel::Frontend
