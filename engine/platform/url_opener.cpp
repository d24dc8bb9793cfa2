/*
 * Checks that an address is a plain http or https one, then records it or hands it to a launcher
 * program. Open checks first, so the headless record and the launcher get accepted addresses only.
 * A launch forks twice and reads a pipe, so the caller waits until the launcher has started or
 * failed to, not until it ends.
 */
#include "engine/platform/url_opener.h"

#include "engine/core/log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace Tovel::Engine {

namespace {

// Folds only `a` to lower case, so `b` must already be lower case: "HTTP" matches "http", but not
// the other way round.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char c = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (c != b[i]) {
            return false;
        }
    }
    return true;
}

// Starts the program with the one argument and does not wait for it: an intermediate child
// forks the launcher and exits at once, so the launcher is adopted by init and nothing is left
// to reap. A close-on-exec pipe tells whether the exec itself worked.
bool LaunchDetached(const std::string& program, const std::string& argument) {
    // Built before forking: the child of a threaded process must not allocate.
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()),
                    nullptr};
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        Log::Error(std::string("OpenURL: cannot create a pipe: ") + std::strerror(errno));
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        // Saved first, since the close calls may overwrite errno.
        const int error = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        Log::Error(std::string("OpenURL: cannot fork: ") + std::strerror(error));
        return false;
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        const pid_t launcher = ::fork();
        if (launcher == 0) {
            ::execvp(argv[0], argv);
            const int error = errno;
            [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], &error, sizeof error);
            ::_exit(127);
        }
        ::_exit(launcher < 0 ? 1 : 0);
    }
    ::close(pipeFds[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int execError = 0;
    ssize_t got = 0;
    do {
        // A successful exec closes the last write end and the read returns 0; a failed one sends
        // its errno first. The parent must have closed its own write end by now, or the read would
        // never end.
        got = ::read(pipeFds[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    ::close(pipeFds[0]);
    // Exit status 1 means the second fork failed. Nothing was written then, so `got` alone would
    // look like success.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Log::Error("OpenURL: cannot start " + program);
        return false;
    }
    if (got > 0) {
        Log::Error("OpenURL: cannot start " + program + ": " + std::strerror(execError));
        return false;
    }
    return true;
}

} // namespace

bool IsWebAddress(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::string_view scheme = url.substr(0, colon);
    if (!EqualsIgnoringCase(scheme, "http") && !EqualsIgnoringCase(scheme, "https")) {
        return false;
    }
    const std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//") || rest.size() == 2 || rest[2] == '/' || rest[2] == '?' ||
        rest[2] == '#') {
        return false;
    }
    for (const char c : url) {
        // With a signed char, bytes from 0x80 up would be negative and count as control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

UrlOpener::UrlOpener(bool headless, std::string launcher)
    : m_headless(headless), m_launcher(std::move(launcher)) {}

bool UrlOpener::Open(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Error("OpenURL refused an address: only http and https addresses are opened");
        return false;
    }
    if (m_headless) {
        m_recorded.emplace_back(url);
        return true;
    }
    return LaunchDetached(m_launcher, std::string(url));
}

} // namespace Tovel::Engine
