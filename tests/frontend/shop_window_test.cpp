#include "engine/platform/atomic_file.h"
#include "game/data/save_file_codec.h"
#include "game/data/saved_datas.h"
#include "tests/frontend/smoke_support.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Tovel::Frontend {
namespace {

namespace fs = std::filesystem;
using namespace Smoke;

// Where the shop's preview picture sits on a 720 x 1280 screen (from the top-left).
constexpr int PreviewX = 360;
constexpr int PreviewY = 500;

class ShopWindow : public testing::Test {
protected:
    void SetUp() override {
        if (!HasXvfb()) {
            GTEST_SKIP()
                << "xvfb-run is missing (install xvfb and xauth): shop window test skipped";
        }
        m_dir = fs::temp_directory_path() / ("tovel_shop_window_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // A save with money to spend, wearing the outfit of that index.
    fs::path SeededData(const std::string& name, std::int32_t outfit) {
        const fs::path data = m_dir / name;
        fs::create_directories(data);
        SavedDatas record;
        record.currencyDictionary->Set("Soft", 2000);
        // A returning player: the consent card of a first start would cover the shop button.
        record.gdprAnswered = true;
        record.unlockableContentDataList.emplace(3);
        record.unlockableContentDataList->front().currentUnlockableContentID = outfit;
        std::vector<std::int32_t>& owned =
            record.unlockableContentDataList->front().unlockedContentList;
        owned = {0};
        if (outfit != 0) {
            owned.push_back(outfit);
        }
        const auto bytes = EncodeSavedDatas(record);
        EXPECT_TRUE(bytes);
        EXPECT_TRUE(Engine::WriteFileAtomically(SavedDatas::path(data), bytes.value()));
        return data;
    }
    // The game in a portrait window for that long, then its last frame.
    Picture Run(const fs::path& data, const fs::path& script, double seconds,
                const std::string& shotName) {
        const fs::path shot = m_dir / (shotName + ".png"), out = m_dir / (shotName + ".txt");
        const int rc = RunShell(
            UnderXvfb(Quoted(TOVEL_EXE) + " --data-dir " + Quoted(data) +
                          (script.empty() ? std::string{} : " --script " + Quoted(script)) +
                          " --seconds " + std::to_string(seconds) + " --screenshot " +
                          Quoted(shot) + " > " + Quoted(out) + " 2>&1",
                      "720x1280x24"));
        EXPECT_EQ(rc, 0) << ReadText(out);
        Picture picture = Picture::Load(shot);
        EXPECT_EQ(picture.width, 720) << ReadText(out);
        return picture;
    }
    // The sound switch as the sound settings file keeps it.
    static bool SoundOn(const fs::path& data) {
        return ReadText(data / "SavedData/SoundManager/sound.settings").find("\"SfxOn\": false") ==
               std::string::npos;
    }
    static std::optional<SavedDatas> Saved(const fs::path& data) {
        std::ifstream in(SavedDatas::path(data), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        auto decoded = DecodeSavedDatas(bytes.str());
        if (!decoded) {
            return std::nullopt;
        }
        return std::move(decoded.value());
    }
    fs::path Script(const std::string& name, const std::string& text) {
        const fs::path path = m_dir / name;
        std::ofstream(path) << text;
        return path;
    }

    fs::path m_dir;
};

// The shop's session as a player plays it: buy an outfit, wear it, sound and shadows off in the
// settings, quit; the next start still wears it, sound and shadows still off.
TEST_F(ShopWindow, BoughtOutfitSoundAndShadowSettingsSurviveARestart) {
    const fs::path data = SeededData("session", 0);
    const Picture played = Run(
        data, fs::path(TOVEL_DEFAULT_CONTENT_DIR) / "scripts/shop_session.txt", 12.5, "session");
    EXPECT_GT(played.Variance(), 50.0) << "a blank picture";
    std::optional<SavedDatas> saved = Saved(data);
    ASSERT_TRUE(saved);
    const UnlockableContentData& outfits = saved->unlockableContentDataList->front();
    EXPECT_NE(outfits.currentUnlockableContentID, 0) << "the bought outfit is worn";
    EXPECT_EQ(outfits.unlockedContentList.size(), 2u);
    EXPECT_FALSE(saved->enableShadow);
    EXPECT_FALSE(SoundOn(data));
    const std::uint64_t* soft = saved->currencyDictionary->Find("Soft");
    ASSERT_NE(soft, nullptr);
    EXPECT_EQ(*soft, 1700u) << "the first random unlock costs 300";

    const std::int32_t worn = outfits.currentUnlockableContentID;
    const Picture restarted = Run(data, {}, 3.0, "restart");
    EXPECT_GT(restarted.Variance(), 50.0);
    saved = Saved(data);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->unlockableContentDataList->front().currentUnlockableContentID, worn);
    EXPECT_FALSE(saved->enableShadow);
    EXPECT_FALSE(SoundOn(data));
}

// The preview picture shows the character in what it wears: two outfits, two pictures.
TEST_F(ShopWindow, PreviewDiffersPerWornOutfit) {
    const fs::path open = Script("open_shop.txt", "2.5 tap 629 59\n");
    const Picture first = Run(SeededData("first", 0), open, 4.5, "first");
    const Picture second = Run(SeededData("second", 2), open, 4.5, "second");
    const double inside = MeanDifference(first, second, PreviewX, PreviewY, 120, 160);
    const double above = MeanDifference(first, second, PreviewX, 40, 100, 20);
    EXPECT_GT(inside, 4.0) << "the preview looks the same in both outfits";
    EXPECT_LT(above, 1.0) << "the shop's title changed with the outfit";
    EXPECT_GT(first.Variance(), 50.0);
}

// A finger dragged across the preview reaches it: the same moment of the same shop, with and
// without the drag, shows two pictures (how far it turns is checked without a window). The finger's
// steps are far apart, so a slow frame on a loaded machine cannot swallow them into one.
TEST_F(ShopWindow, DraggingThePreviewTurnsTheCharacter) {
    const std::string open = "2.5 tap 629 59\n";
    const Picture still =
        Run(SeededData("still", 0), Script("still_input.txt", open), 5.8, "still");
    const Picture turned = Run(SeededData("turned", 0),
                               Script("turned_input.txt", open + "4.0 press 300 780\n"
                                                                 "4.3 drag 330 780\n"
                                                                 "4.6 drag 360 780\n"
                                                                 "4.9 drag 390 780\n"
                                                                 "5.2 lift\n"),
                               5.8, "turned");
    // The idle turn runs on the real clock: two runs without a drag differ a little already.
    const Picture again =
        Run(SeededData("again", 0), Script("again_input.txt", open), 5.8, "again");
    const double drift = MeanDifference(still, again, PreviewX, PreviewY, 120, 160);
    EXPECT_GT(MeanDifference(still, turned, PreviewX, PreviewY, 120, 160), 2.0 * drift + 4.0)
        << "the drag left the character as it was";
    EXPECT_LT(MeanDifference(still, turned, PreviewX, 40, 100, 20), 1.0) << "the title moved";
}

} // namespace
} // namespace Tovel::Frontend
