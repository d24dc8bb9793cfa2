// The authored content: the configuration, the registry's files and a level layout. The first
// byte picks the file the rest of the input replaces in a copy of the repository's content;
// whatever the bytes, loading must not crash, and the registry it builds must initialise.

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "game/data/game_assets_loader.h"
#include "game/data/game_config.h"
#include "game/world/level_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 12> files = {
    Tovel::GameConfig::FilePath,
    Tovel::GameAssetsLoader::RegistryFile,
    Tovel::GameAssetsLoader::CurrenciesFile,
    Tovel::GameAssetsLoader::UpgradesFile,
    Tovel::GameAssetsLoader::TradesFile,
    Tovel::GameAssetsLoader::ContentsFile,
    Tovel::GameAssetsLoader::PlantsFile,
    Tovel::GameAssetsLoader::LevelsFile,
    Tovel::GameAssetsLoader::ButtonPresetsFile,
    Tovel::GameAssetsLoader::ShopConfigFile,
    Tovel::GameAssetsLoader::GameDatasFile,
    "levels/world_1.json",
};

// A private copy of the content, made once per process.
const fs::path& Content() {
    static const fs::path folder = [] {
        const fs::path copy =
            fs::temp_directory_path() / ("tovel-fuzz-content-" + std::to_string(::getpid()));
        fs::remove_all(copy);
        fs::copy(Tovel::DefaultContentDirectory(), copy, fs::copy_options::recursive);
        std::atexit([] { fs::remove_all(Content()); });
        return copy;
    }();
    return folder;
}

// A plain write: the durable one syncs to the disk, which would slow every run a hundredfold.
void Write(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every bad field is logged; the fuzzer would spend its time printing.
    Tovel::Engine::Log::SetSink([](Tovel::Engine::LogLevel, std::string_view) {});
    Content();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view file = files[data[0] % files.size()];
    const fs::path path = Content() / file;
    const std::string original = [&] {
        std::string bytes;
        Tovel::Engine::ReadWholeFile(path, bytes);
        return bytes;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Write(path, text);
    if (file == Tovel::GameConfig::FilePath) {
        Tovel::GameConfig::LoadFromFile(path);
    } else if (file.starts_with("levels/")) {
        Tovel::LoadLevelLayout(path);
    } else if (file == Tovel::GameAssetsLoader::ShopConfigFile) {
        Tovel::GameAssetsLoader::LoadShopConfig(Content());
    } else if (file == Tovel::GameAssetsLoader::GameDatasFile) {
        Tovel::GameAssetsLoader::LoadGameDatasFunctions(Content());
    } else {
        Tovel::GameAssetsLoader::Load(Content())->Initialize();
    }
    Write(path, original);
    return 0;
}
