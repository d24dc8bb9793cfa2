#include "engine/platform/atomic_file.h"
#include "game/data/save_file_codec.h"
#include "game/data/saved_datas.h"
#include "game/data/saved_datas_json.h"
#include "tests/frontend/smoke_support.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace Tovel::Frontend {
namespace {

namespace fs = std::filesystem;
using namespace Smoke;

// The pieces in flight in the last frame, as --stats prints them; -1 when it does not.
int PiecesInFlight(const std::string& output) {
    const std::size_t at = output.find("pieces in flight: ");
    int pieces = -1;
    if (at == std::string::npos ||
        std::sscanf(output.c_str() + at, "pieces in flight: %d", &pieces) != 1) {
        return -1;
    }
    return pieces;
}

// A sale as the review pictures show it: from the first world's prepared save, the script walks
// the gardener onto the corn trading post, and the frame taken in the middle of the sale has
// pieces on their way; by the end the corn is sold for coins.
TEST(FlyingPiecesWindow, APictureTakenMidSaleShowsPiecesInFlight) {
    if (!HasXvfb()) {
        GTEST_SKIP() << "xvfb-run is missing (install xvfb and xauth): window test skipped";
    }
    const fs::path dir =
        fs::temp_directory_path() / ("tovel_flying_pieces_" + std::to_string(::getpid()));
    const fs::path data = dir / "data", shot = dir / "shot.png", summary = dir / "summary.json",
                   out = dir / "out.txt";
    fs::create_directories(data);
    const fs::path content = TOVEL_DEFAULT_CONTENT_DIR;
    SaveResult<SavedDatas> prepared = ReadSavedDatasJson(ReadText(content / "saves/world_0.json"));
    ASSERT_TRUE(prepared) << prepared.error().Message();
    const auto bytes = EncodeSavedDatas(prepared.value());
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(Engine::WriteFileAtomically(SavedDatas::path(data), bytes.value()));

    const int rc = RunShell(UnderXvfb(
        "env SDL_AUDIODRIVER=dummy " + Quoted(TOVEL_EXE) + " --landscape --data-dir " +
        Quoted(data) + " --script " + Quoted(content / "scripts/screenshot_sale_corn_post.txt") +
        " --seconds 4.4 --screenshot " + Quoted(shot) + " --summary " + Quoted(summary) +
        " --stats > " + Quoted(out) + " 2>&1"));
    const std::string output = ReadText(out);
    ASSERT_EQ(rc, 0) << output;
    EXPECT_GT(PiecesInFlight(output), 0) << output;
    EXPECT_GT(Picture::Load(shot).Variance(), 100.0) << "a blank picture";
    const nlohmann::json result = nlohmann::json::parse(ReadText(summary), nullptr, false);
    ASSERT_TRUE(result.is_object()) << "summary missing";
    EXPECT_LT(result["currencies"].value("Corn", 25), 25) << "no corn was sold";
    EXPECT_GT(result["currencies"].value("Soft", 0), 5000) << "the sale was not paid";
    fs::remove_all(dir);
}

} // namespace
} // namespace Tovel::Frontend
