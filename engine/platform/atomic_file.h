#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace Tovel::Engine {

struct FileWriteResult {
    bool ok = false;
    std::string error; // why it failed, for the log; empty on success
    explicit operator bool() const { return ok; }
};

// What a read gives back: failures carry the file's name and the reason, ready for the log.
using FileReadResult = FileWriteResult;

// Far above any file the game reads; a link to an endless device stops here.
inline constexpr std::size_t MaxReadBytes = std::size_t{64} << 20;

// Replaces the file's bytes so that a crash or power cut leaves either the old file or the new
// one, never a mix: write a temporary file in the same folder, flush and fsync it, rename it over
// the old file, then fsync the folder so the rename itself is durable. On failure the old file is
// left whole and the temporary file is removed.
FileWriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary files that writes above left in `folder` when their process was killed
// mid-write (".NAME.tmp.PID", PID no longer running). Nothing else is touched, and nothing below
// the folder. Returns how many were removed.
std::size_t RemoveStaleTemporaries(const std::filesystem::path& folder);

// Reads a whole regular file (a link to one is followed). Never throws and never blocks: a
// folder, a FIFO, a device or a file larger than `maxBytes` is refused with the reason, and
// `out` is left empty on every failure.
FileReadResult ReadWholeFile(const std::filesystem::path& path, std::string& out,
                             std::size_t maxBytes = MaxReadBytes);

} // namespace Tovel::Engine
