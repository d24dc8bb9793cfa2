#include "engine/platform/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace Tovel::Engine {

namespace {

std::string ErrnoText(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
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
    const std::filesystem::path temp =
        folder / ("." + path.filename().string() + ".tmp." + std::to_string(::getpid()));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return {false, ErrnoText("cannot create", temp)};
    }
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        FileWriteResult r{false, ErrnoText("cannot write", temp)};
        ::close(fd);
        ::unlink(temp.c_str());
        return r;
    }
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

bool ReadWholeFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace Tovel::Engine
