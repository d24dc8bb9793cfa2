#pragma once

#include "engine/anim/parent_constraint.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/characters/character_skin.h"

#include <vector>

namespace Tovel {

class Character;

// A rig constraint of the character that follows one bone of the current skin.
struct CharacterConstraint {
    Engine::Handle<Engine::ParentConstraint> parentConstraint;
    CharacterSkin::CharacterBodyPart characterBodyPart = CharacterSkin::CharacterBodyPart::Spine;
};

// The character's constraints (held items, the carried stack's mount), pointed at the bones of
// each new skin.
class CharacterConstraints : public Engine::Component {
public:
    Engine::Handle<Character> m_character;
    std::vector<CharacterConstraint> m_characterConstraintList;

    // Each constraint's first source becomes the new skin's bone for its body part, keeping the
    // source's weight; records without a skin or bone are left alone.
    void SetupConstraints();
};

} // namespace Tovel
