/*
 * Points the character's parent constraints at the bones of its current skin, to be run again
 * after each skin change because the bones belong to the skin's object. Without an assigned
 * character it logs an error and looks for one on its own object.
 */
#include "game/characters/character_constraints.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/characters/character.h"

namespace Tovel {

void CharacterConstraints::SetupConstraints() {
    if (m_character.Get() == nullptr) {
        Engine::Log::Error("Please set character in character constraints manually.");
        m_character = GetGameObject().GetComponent<Character>();
    }
    const Character* owner = m_character.Get();
    const CharacterSkin* skin = owner != nullptr ? owner->skin() : nullptr;
    for (const CharacterConstraint& record : m_characterConstraintList) {
        Engine::ParentConstraint* constraint = record.parentConstraint.Get();
        Engine::GameObject* bone =
            skin != nullptr ? skin->GetTransform(record.characterBodyPart) : nullptr;
        // Source 0 is overwritten below, so a constraint without sources has nothing to redirect
        // and is passed over.
        if (constraint == nullptr || bone == nullptr || constraint->GetSourceCount() == 0) {
            continue;
        }
        // The constraint is off while its source changes, and is applied at once when it is on
        // again with the new bone.
        constraint->constraintActive = false;
        constraint->SetSourceTransform(0, bone);
        constraint->constraintActive = true;
        constraint->Apply();
    }
}

} // namespace Tovel
