/*
 * Adds rate times frame time to a running offset and writes the result to the chosen material's
 * texture.
 */
#include "game/ui/animate_material_uvs.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/renderer_component.h"

namespace Tovel::UI {

void AnimateMaterialUVs::LateUpdate() {
    // The offset advances even while no renderer or material is found, so one that turns up later
    // joins at the current scroll.
    uvOffset = uvOffset + uvAnimationRate * GetTime().GetDeltaTime();
    Engine::RendererComponent* renderer = GetComponent<Engine::RendererComponent>();
    if (renderer == nullptr) {
        return;
    }
    if (Engine::ShaderMaterial* material = renderer->GetMaterial(materialIndex)) {
        material->SetTextureOffset(textureName, uvOffset);
    }
}

} // namespace Tovel::UI
