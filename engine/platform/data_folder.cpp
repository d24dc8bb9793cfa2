#include "engine/platform/data_folder.h"

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"

#include <system_error>

namespace Tovel::Engine {

namespace {

constexpr const char* FolderName = "tovel";
constexpr const char* FallbackFolder = "tovel-data";

std::optional<std::filesystem::path> NonEmpty(const std::optional<std::string>& value) {
    if (!value || value->empty()) {
        return std::nullopt;
    }
    return std::filesystem::path(*value);
}

// Empty when the folder is there (made with its parents when missing), else why not.
std::string MakeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error && std::filesystem::is_directory(folder, error)) {
        return {};
    }
    return error ? error.message() : std::string("it is not a folder");
}

} // namespace

std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& dataDir,
                                        const EnvironmentLookup& environment) {
    if (dataDir) {
        if (!dataDir->empty()) {
            return *dataDir;
        }
        Log::Warning("--data-dir was given an empty path; using the default data folder");
    }
    // Relative values of XDG_DATA_HOME are invalid by the XDG rules and are ignored.
    if (const auto xdg = NonEmpty(environment("XDG_DATA_HOME")); xdg && xdg->is_absolute()) {
        return *xdg / FolderName;
    }
    if (const auto home = NonEmpty(environment("HOME"))) {
        return *home / ".local" / "share" / FolderName;
    }
    Log::Error(std::string("HOME is not set: the data folder cannot be found; using ./") +
               FallbackFolder);
    return FallbackFolder;
}

bool CreateDataFolder(const std::filesystem::path& folder) {
    const std::string problem = MakeFolder(folder);
    if (!problem.empty()) {
        Log::Error("Cannot use the data folder " + folder.string() + ": " + problem);
    }
    return problem.empty();
}

std::string DataFolderProblem(const std::filesystem::path& folder) {
    if (std::string problem = MakeFolder(folder); !problem.empty()) {
        return problem;
    }
    // Permissions alone do not tell (a read-only mount, a root user): try the real thing.
    const std::filesystem::path probe = folder / "tovel-write-check";
    if (const FileWriteResult written = WriteFileAtomically(probe, "ok\n"); !written) {
        return written.error;
    }
    std::error_code ignored;
    std::filesystem::remove(probe, ignored);
    return {};
}

} // namespace Tovel::Engine
