#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Tovel::Engine {

// True for an http or https address (scheme in any case, "//" and a host) without spaces or
// control characters: the only addresses the game hands to the desktop.
bool IsWebAddress(std::string_view url);

// Opens web addresses in the player's browser. The launcher program gets the address as its one
// argument, started directly (never through a shell), so no address can run a command. Headless
// runs only record what would have been opened.
class UrlOpener {
public:
    explicit UrlOpener(bool headless, std::string launcher = "xdg-open");

    // False, with the reason logged, for an address that is not a web address or when the
    // launcher cannot be started.
    bool Open(std::string_view url);

    bool Headless() const { return m_headless; }
    // The addresses recorded by a headless run, in order.
    const std::vector<std::string>& Recorded() const { return m_recorded; }

private:
    bool m_headless;
    std::string m_launcher;
    std::vector<std::string> m_recorded;
};

} // namespace Tovel::Engine
