/*
 * Writes, cleans up and reads whole files through raw POSIX calls, reporting failures as text
 * built from errno. A write goes to a hidden temporary file whose name ends in the writer's
 * process id, and is then renamed over the target. The cleanup parses that id back out of the name
 * and removes the file once the process is gone, so the naming in the writer and the parsing in
 * WriterOf must change together.
 */
#include "engine/platform/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tovel::Engine {

namespace {

// Reads errno, so it must run before any other call that may overwrite it; the failure paths below
// build their result first and close or unlink afterwards.
std::string ErrnoText(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a file";
}

constexpr const char* TemporaryMark = ".tmp.";

// The writing process of a temporary file's name, or 0 when the name is not one of ours.
pid_t WriterOf(std::string_view name) {
    // The last mark counts, because the target's own name may contain one: ".a.tmp.1.tmp.77" gives
    // writer 77. A mark before index 2 would leave no file name after the dot.
    const std::size_t mark = name.rfind(TemporaryMark);
    if (name.size() < 2 || name[0] != '.' || mark == std::string_view::npos || mark < 2) {
        return 0;
    }
    const std::string_view digits = name.substr(mark + std::strlen(TemporaryMark));
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // The whole rest must be a number, so "12x" is refused. Zero and negative ids are refused too,
    // since kill gives them the meaning of process groups.
    if (error != std::errc{} || end != digits.data() + digits.size() || pid <= 0) {
        return 0;
    }
    return pid;
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // A write may take only part of the bytes, so the loop goes on from where it stopped; one
        // interrupted by a signal is tried again.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

FileWriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    // Process 77 writing "saves/a.json" uses "saves/.a.json.tmp.77". It stays in the target's
    // folder because rename cannot cross file systems.
    const std::filesystem::path temp =
        folder / ("." + path.filename().string() + TemporaryMark + std::to_string(::getpid()));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return {false, ErrnoText("cannot create", temp)};
    }
    // The bytes must be on disk before the rename, or a power cut could leave the new name
    // pointing at missing data.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        FileWriteResult r{false, ErrnoText("cannot write", temp)};
        ::close(fd);
        ::unlink(temp.c_str());
        return r;
    }
    // Close can still report a write error, so the old file is not replaced until it succeeds.
    if (::close(fd) != 0) {
        FileWriteResult r{false, ErrnoText("cannot close", temp)};
        ::unlink(temp.c_str());
        return r;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        FileWriteResult r{false, ErrnoText("cannot replace", path)};
        ::unlink(temp.c_str());
        return r;
    }
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        // The new bytes are in place; a folder that cannot be synced only weakens durability.
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {true, {}};
}

std::size_t RemoveStaleTemporaries(const std::filesystem::path& folder) {
    std::size_t removed = 0;
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields an empty loop and a count
    // of 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const pid_t writer = WriterOf(entry.path().filename().native());
        std::error_code statusError;
        if (writer == 0 || writer == ::getpid() || !entry.is_regular_file(statusError) ||
            entry.is_symlink(statusError)) {
            continue;
        }
        // A writer that still runs may be about to rename its file into place.
        if (::kill(writer, 0) == 0 || errno != ESRCH) {
            // Signal 0 sends nothing and only asks whether the process exists. Any error but
            // ESRCH, such as EPERM, does not prove it gone, so the file stays.
            continue;
        }
        if (::unlink(entry.path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

FileReadResult ReadWholeFile(const std::filesystem::path& path, std::string& out,
                             std::size_t maxBytes) {
    out.clear();
    // Non-blocking, so opening a FIFO returns at once and is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return {false, ErrnoText("cannot read", path)};
    }
    const auto fail = [&](std::string reason) {
        ::close(fd);
        out.clear();
        return FileReadResult{false, "cannot read " + path.string() + ": " + std::move(reason)};
    };
    struct stat info {};
    // Asks about the open descriptor rather than the path, so the file checked is the one that is
    // read.
    if (::fstat(fd, &info) != 0) {
        return fail(std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return fail(std::string("it is ") + KindOf(info.st_mode) + ", not a regular file");
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return fail("larger than " + std::to_string(maxBytes) + " bytes");
    }
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    while (true) {
        if (filled == out.size()) {
            // The file may have grown since fstat; read on in steps, up to the limit.
            if (out.size() > maxBytes) {
                return fail("larger than " + std::to_string(maxBytes) + " bytes");
            }
            // One byte above the limit is allowed in the buffer so that an oversized file shows
            // itself. With a limit of 100, a file of exactly 100 bytes grows the buffer to 101,
            // reads 0 and passes; a 101st byte fills it and is refused.
            out.resize(std::min(out.size() + 65536, maxBytes + 1));
        }
        const ssize_t n = ::read(fd, out.data() + filled, out.size() - filled);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(std::strerror(errno));
        }
        if (n == 0) {
            break;
        }
        filled += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Cuts off the part of the buffer that was grown but never filled.
    out.resize(filled);
    return {true, {}};
}

} // namespace Tovel::Engine
