// Saves the game in a loop for the kill test: each round changes the record the way play does
// and saves through the game data service, then prints the round number once the save returned.
// Usage: tovel_save_loop DATA_DIR CONTENT_DIR
#include "engine/core/random.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/platform.h"
#include "game/data/game_assets_loader.h"
#include "game/data/game_datas.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: tovel_save_loop DATA_DIR CONTENT_DIR\n", stderr);
        return 2;
    }
    const std::filesystem::path dataDir = argv[1];
    Tovel::Engine::KeyValueStore preferences(dataDir /
                                             Tovel::Engine::Platform::PreferencesFileName);
    Tovel::Engine::Random random(1);
    const auto assets = Tovel::GameAssetsLoader::Load(argv[2]);
    assets->Initialize();
    Tovel::GameDatas datas;
    datas.Bind(*assets, preferences, dataDir, random);
    datas.LoadDatas();
    datas.Initialize();
    // Start after whatever the previous, killed run reached, so rounds only grow.
    for (std::uint32_t round = datas.sessionCount() + 1;; ++round) {
        datas.SetSessionCount(round);
        datas.currencyDictionary().Set("Soft", round * 1000ULL);
        if (!datas.SaveDatas()) {
            return 1;
        }
        std::printf("%u\n", round);
        std::fflush(stdout);
    }
}
