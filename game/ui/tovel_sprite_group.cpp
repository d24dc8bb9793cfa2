/*
 * Copies one set of effect values to a stored list of sprite renderers. The list is a snapshot
 * from FindAllSprites, and edits to the group reach the sprites only through PushValues.
 */
#include "game/ui/tovel_sprite_group.h"

#include "engine/core/game_object.h"

namespace Tovel::UI {

void TovelSpriteGroup::FindAllSprites() {
    m_tovelSprites.clear();
    for (TovelSpriteRenderer* sprite :
         GetGameObject().FindAllInChildren<TovelSpriteRenderer>(true)) {
        m_tovelSprites.emplace_back(sprite);
    }
}

void TovelSpriteGroup::PushValues() {
    for (const Engine::Handle<TovelSpriteRenderer>& handle : m_tovelSprites) {
        TovelSpriteRenderer* sprite = handle.Get();
        if (sprite == nullptr) {
            continue;
        }
        sprite->color = color;
        sprite->hueShift = hueShift;
        sprite->saturation = saturation;
        sprite->value = value;
        sprite->grayscale = grayscale;
        // UpdatePropertyBlock doesn't store its arguments, so the fields are copied separately
        // above.
        sprite->UpdatePropertyBlock(hueShift, saturation, value, grayscale, color);
    }
}

} // namespace Tovel::UI
