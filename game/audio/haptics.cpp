#include "game/audio/haptics.h"

namespace Tovel {

namespace {

std::unique_ptr<IHapticsLibrary>& InstalledLibrary() {
    static std::unique_ptr<IHapticsLibrary> library = std::make_unique<SilentHaptics>();
    return library;
}

} // namespace

IHapticsLibrary& Haptics::Library() {
    return *InstalledLibrary();
}

void Haptics::SetLibrary(std::unique_ptr<IHapticsLibrary> library) {
    // The previous library is destroyed here, so a reference obtained earlier from Library() must
    // not be kept.
    InstalledLibrary() = library ? std::move(library) : std::make_unique<SilentHaptics>();
}

void SilentHaptics::Play(HapticType type) {
    if (!m_active || type == HapticType::None) {
        ++m_silenced;
        return;
    }
    ++m_played;
    m_last = type;
}

} // namespace Tovel
