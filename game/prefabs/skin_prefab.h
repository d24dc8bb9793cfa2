#pragma once

#include "engine/core/template.h"

#include <initializer_list>
#include <span>
#include <string_view>

namespace Tovel::Prefabs {

// A character skin by its content name ("outfit_gardener", ...): a CharacterSkin with its
// animator, a bone tree (Hips, Spine, Head, arms, hands, legs and feet) dressed in the outfit's
// colours and shapes, and the accessory slots "Hair", "Hat", "Glasses" and "Back", each holding
// every accessory of the game (hidden until worn). An unknown name gives the gardener, with a
// warning.
Engine::Template SkinTemplate(std::string_view outfitName);

// A figure nobody dresses at run time (a trader, a wanderer): the outfit's skin wearing the
// accessories named by their identifiers ("acc_straw_hat", ...); unknown ones are skipped.
Engine::Template DressedSkinTemplate(std::string_view outfitName,
                                     std::initializer_list<std::string_view> accessories);

// The outfit names the builder knows, the first being the built-in look.
std::span<const std::string_view> OutfitNames();
// Whether an accessory (a haircut too) of that identifier exists in some slot.
bool IsAccessory(std::string_view identifier);

} // namespace Tovel::Prefabs
