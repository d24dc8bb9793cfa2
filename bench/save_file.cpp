// Save file speed: our codec against a general JSON tree library on the same text.
// Goals: decode + complete at least 3x faster than the library's parse; encode no slower than
// its dump.

#include "engine/platform/atomic_file.h"
#include "game/data/save_file_codec.h"
#include "game/data/saved_datas.h"
#include "game/data/saved_datas_json.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using namespace Tovel;

// This and contentTypeCount size the record when it is built and are passed again to
// SetCompletionSizes after decoding, so both sides agree on the counts.
constexpr std::size_t worldCount = 3;
constexpr std::size_t plantsPerWorld = 300;
constexpr std::size_t contentTypeCount = 4;

// A late-game save: three worlds of 300 plants each, a dozen currencies and upgrades, outfits.
SavedDatas MakeFullRecord() {
    // Every value below is a constant or computed from loop indices, so each run measures the same
    // record.
    SavedDatas record;
    record.lastApplicationLaunchTime = 1718000000;
    record.consecutiveDaysLaunches = 12;
    record.lastApplicationQuitTime = 1718003600;
    record.firstApplicationLaunchTime = 1716000000;
    record.sessionCount = 87;
    record.appVersion = "1.4.2";
    record.localNotifications->Add("Reminder4h", 101);
    record.localNotifications->Add("Reminder2d", 102);
    record.localNotifications->Add("Reminder4d", 103);
    record.haveCompleteTutorial = true;
    record.hasAlreadySellLoot = true;
    record.shopBtnVisible = true;
    record.worldProgression = 2;
    record.currentWorldIndex = 2;
    // Sized before the loop, which reaches each world by index and does not append worlds.
    record.plantsDatasByPosByWorld.emplace(worldCount);
    for (std::size_t world = 0; world < worldCount; ++world) {
        for (std::size_t i = 0; i < plantsPerWorld; ++i) {
            // A grid of 20 columns, with i / 20 as a whole-number row from 0 to 14. Plant 45 of
            // world 0 is in column 5, row 2: x = -17.25 + 8.6655 = -8.5845, y = 0.0375, z = 4.125
            // - 4.5834 = -0.4584. No two plants of a world share both column and row, so their
            // position keys differ.
            const Engine::Vector3 position{
                -17.25f + 1.7331f * float(i % 20) + 0.013f * float(world), 0.0125f * float(i % 7),
                4.125f - 2.2917f * float(i / 20)};
            // The remainder runs from 0 to 99, so growth lies between 0 and about 1.36. Plant 3 of
            // world 1 gives 122 % 100 = 22, then 22 / 73 = 0.30.
            const float growth = float((i * 37 + world * 11) % 100) / 73.0f;
            (*record.plantsDatasByPosByWorld)[world].Add(
                position, {static_cast<std::int32_t>(i % 5), growth});
        }
    }
    const char* upgrades[] = {"PipeSize",    "WateringSize", "WaterReserve", "TradeApple",
                              "TradeCorn",   "TradeWheat",   "TradeTomato",  "TaskSpeed",
                              "WorkerSpeed", "StackSize",    "Harvest",      "Sprinkler"};
    int level = 1;
    for (const char* name : upgrades) {
        // Levels stay between 3 and 11: the first name gets 1 % 9 + 3 = 4, the eighth 11, the
        // ninth wraps to 3.
        record.upgradeLevelsDictionary->Add(name, level++ % 9 + 3);
    }
    record.unlockableContentDataList.emplace(contentTypeCount);
    for (std::size_t type = 0; type < contentTypeCount; ++type) {
        UnlockableContentData& data = (*record.unlockableContentDataList)[type];
        data.currentUnlockableContentID = static_cast<std::int32_t>(type + 2);
        // Odd indices 1 to 11 are unlocked, and the even index after each gets a count from 1 to
        // 3: index 5 unlocks 5 and stores 5 % 3 + 1 = 3 under key 6.
        for (std::int32_t index = 1; index < 12; index += 2) {
            data.unlockedContentList.push_back(index);
            data.rvCountDictionary->Add(index + 1, index % 3 + 1);
        }
    }
    record.freeRVSaves->assign({"RV_Upgrade_Pipe", "RV_Offer_Soft", "RV_InteractChoice_Well"});
    const char* currencies[] = {"Soft", "Hard",  "Apple", "Corn", "Wheat", "Tomato",
                                "Wood", "Stone", "Milk",  "Egg",  "Honey", "Ticket"};
    // Dividing by 7 at each step gives numbers of many lengths, from twelve digits down to three.
    // The first three don't fit in 32 bits, hence the 64-bit type.
    std::uint64_t amount = 987654321987ull;
    for (const char* name : currencies) {
        record.currencyDictionary->Add(name, amount);
        amount = amount / 7 + 13;
    }
    const char* slots[] = {"Hat", "Glasses", "Backpack"};
    for (const char* slot : slots) {
        record.unlockedSkinAccessories->Add(
            slot, SkinList{{std::string(slot) + "_Basic", std::string(slot) + "_Straw",
                            std::string(slot) + "_Gold", std::string(slot) + "_Party"}});
        // The worn item is one of the four unlocked just above.
        record.currentSkinAccessories->Add(slot, std::string(slot) + "_Gold");
    }
    record.highestTilePriceEncountered = 45000000;
    record.lowestTilePriceAvailable = 1200;
    record.currentQuestGiverCooldowns->assign({12.5f, 0.0f, 33.25f});
    record.currentChoices.push_back({"Well", 41.7f, ChoiceState::SecondOption});
    record.currentBuffs->push_back({120.0f, 120.0f, 57.3f, BuffType::Money, false});
    record.joystickVisible = true;
    return record;
}

// Members are initialised in declaration order, so record must stay first: the other two are made
// from it.
struct Fixture {
    SavedDatas record = MakeFullRecord();
    std::string bytes = EncodeSavedDatas(record).value();
    std::string text = WriteSavedDatasJson(record);
};

// Built on the first call and then shared by every benchmark here. Callers first call it before
// their timed loop, which keeps the construction out of the measurement.
Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

void BM_Encode(benchmark::State& state) {
    SavedDatas& record = Data().record;
    for (auto _ : state) {
        SaveResult<std::string> bytes = EncodeSavedDatas(record);
        benchmark::DoNotOptimize(bytes.value().data());
    }
    // Throughput counts the JSON text's length, not the encoded length, to match BM_BaselineWrite.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(Data().text.size()));
    state.counters["json_bytes"] = double(Data().text.size());
}
BENCHMARK(BM_Encode);

void BM_DecodeAndComplete(benchmark::State& state) {
    const std::string& bytes = Data().bytes;
    for (auto _ : state) {
        // A new record each time, so completion always starts from freshly decoded data;
        // destroying it is timed too.
        SaveResult<SavedDatas> record = DecodeSavedDatas(bytes);
        SavedDatas& loaded = record.value();
        loaded.SetCompletionSizes({worldCount, contentTypeCount});
        loaded.UpdateSaveDatas();
        loaded.UpdateSaveDatasVok();
        benchmark::DoNotOptimize(&loaded);
    }
    // Counts encoded bytes, whereas BM_BaselineRead counts JSON text. If the lengths differ,
    // compare time per iteration, not throughput.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_DecodeAndComplete);

void BM_WriteFileWithFsync(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "tovel-bench-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so folder must be a writable string and
    // afterwards holds the real path.
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    SavedDatas& record = Data().record;
    for (auto _ : state) {
        const Engine::FileWriteResult result = SavedDatas::SaveData(record, folder);
        if (!result) {
            state.SkipWithError(result.error.c_str());
            // SkipWithError doesn't leave the loop by itself; breaking, not returning, still
            // reaches the folder's removal below.
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteFileWithFsync)->Unit(benchmark::kMicrosecond);

void BM_BaselineRead(benchmark::State& state) {
    const std::string& text = Data().text;
    for (auto _ : state) {
        // The tree is built and destroyed within each iteration, so both costs count.
        nlohmann::ordered_json json = nlohmann::ordered_json::parse(text);
        benchmark::DoNotOptimize(&json);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_BaselineRead);

void BM_BaselineWrite(benchmark::State& state) {
    // Parsed once outside the loop, so only dump is timed.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(Data().text);
    for (auto _ : state) {
        std::string text = json.dump();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(Data().text.size()));
}
BENCHMARK(BM_BaselineWrite);

} // namespace
