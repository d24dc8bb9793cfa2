#include "game/audio/haptics.h"

namespace Tovel {

namespace {

std::unique_ptr<IHapticsLibrary>& Installed() {
    static std::unique_ptr<IHapticsLibrary> library = std::make_unique<SilentHaptics>();
    return library;
}

} // namespace

IHapticsLibrary& Haptics::Library() {
    return *Installed();
}

void Haptics::SetLibrary(std::unique_ptr<IHapticsLibrary> library) {
    Installed() = library ? std::move(library) : std::make_unique<SilentHaptics>();
}

void SilentHaptics::Play(HapticType type) {
    if (!m_active) {
        return;
    }
    ++m_played;
    m_last = type;
}

} // namespace Tovel
