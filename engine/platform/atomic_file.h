#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Tovel::Engine {

struct FileWriteResult {
    bool ok = false;
    std::string error; // why it failed, for the log; empty on success
    explicit operator bool() const { return ok; }
};

// Replaces the file's bytes so that a crash or power cut leaves either the old file or the new
// one, never a mix: write a temporary file in the same folder, flush and fsync it, rename it over
// the old file, then fsync the folder so the rename itself is durable. On failure the old file is
// left whole and the temporary file is removed.
FileWriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Reads a whole file; false when it does not exist or cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out);

} // namespace Tovel::Engine
