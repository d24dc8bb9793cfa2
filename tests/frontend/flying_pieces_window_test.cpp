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

struct WindowRun {
    int exitCode = -1;
    std::string output;
    Picture picture;
    nlohmann::json summary;
};

// The game in a landscape window from the first world's prepared save for 4.4 s, with the
// script when one is given.
WindowRun PlayPreparedWorld(const fs::path& dir, const std::string& name, const fs::path& script) {
    const fs::path data = dir / name, shot = dir / (name + ".png"),
                   summary = dir / (name + ".json"), out = dir / (name + ".txt");
    fs::create_directories(data);
    SaveResult<SavedDatas> prepared =
        ReadSavedDatasJson(ReadText(fs::path(TOVEL_DEFAULT_CONTENT_DIR) / "saves/world_0.json"));
    EXPECT_TRUE(prepared) << prepared.error().Message();
    const auto bytes = EncodeSavedDatas(prepared.value());
    EXPECT_TRUE(bytes);
    EXPECT_TRUE(Engine::WriteFileAtomically(SavedDatas::path(data), bytes.value()));
    WindowRun run;
    run.exitCode = RunShell(
        UnderXvfb("env SDL_AUDIODRIVER=dummy " + Quoted(TOVEL_EXE) + " --landscape --data-dir " +
                  Quoted(data) + (script.empty() ? std::string{} : " --script " + Quoted(script)) +
                  " --seconds 4.4 --screenshot " + Quoted(shot) + " --summary " + Quoted(summary) +
                  " --stats > " + Quoted(out) + " 2>&1"));
    run.output = ReadText(out);
    run.picture = Picture::Load(shot);
    run.summary = nlohmann::json::parse(ReadText(summary), nullptr, false);
    return run;
}

// A sale as the review pictures show it: the script walks the gardener onto the corn trading
// post, and the frame taken in the middle of the sale has more pieces on their way than the
// same moment of a run where the gardener stands still (the workers' own pieces); by the end the
// corn is sold for coins.
TEST(FlyingPiecesWindow, APictureTakenMidSaleShowsPiecesInFlight) {
    if (!HasXvfb()) {
        GTEST_SKIP() << "xvfb-run is missing (install xvfb and xauth): window test skipped";
    }
    const fs::path dir =
        fs::temp_directory_path() / ("tovel_flying_pieces_" + std::to_string(::getpid()));
    const WindowRun idle = PlayPreparedWorld(dir, "idle", {});
    const WindowRun sale = PlayPreparedWorld(
        dir, "sale", fs::path(TOVEL_DEFAULT_CONTENT_DIR) / "scripts/screenshot_sale_corn_post.txt");
    ASSERT_EQ(idle.exitCode, 0) << idle.output;
    ASSERT_EQ(sale.exitCode, 0) << sale.output;
    ASSERT_GE(PiecesInFlight(idle.output), 0) << idle.output;
    EXPECT_GT(PiecesInFlight(sale.output), PiecesInFlight(idle.output)) << sale.output;
    EXPECT_GT(sale.picture.Variance(), 100.0) << "a blank picture";
    ASSERT_TRUE(sale.summary.is_object()) << "summary missing";
    EXPECT_LT(sale.summary["currencies"].value("Corn", 25), 25) << "no corn was sold";
    EXPECT_GT(sale.summary["currencies"].value("Soft", 0), 5000) << "the sale was not paid";
    fs::remove_all(dir);
}

} // namespace
} // namespace Tovel::Frontend
