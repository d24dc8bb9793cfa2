/*
 * Resolves a style to a registry preset by the enumerator's name, so the two must be spelled
 * alike.
 */
#include "game/ui/button_type_asset.h"

#include "game/app/application_manager.h"

namespace Tovel::UI {

std::string_view ButtonTypeAsset::colorPresetName() const {
    return EnumName(colorPreset);
}

const ButtonColorPreset* ButtonTypeAsset::GetColorPreset() const {
    // The registry is reached through the application manager, so this test comes first.
    if (!ApplicationManager::isInitialized()) {
        return nullptr;
    }
    return ApplicationManager::assets().GetButtonColorPreset(colorPresetName());
}

} // namespace Tovel::UI
