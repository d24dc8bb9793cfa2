/*
 * Holds one set of filter values and pushes it to a list of images. The setters change only the
 * group's own fields, and UpdateAspect carries them to the images. The list is a snapshot taken by
 * FindAllChildImages, so images added later need another call to it.
 */
#include "game/ui/tovel_canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Tovel::UI {

void TovelCanvasGroup::FindAllChildImages() {
    m_tovelImages.clear();
    for (TovelImage* image : GetGameObject().FindAllInChildren<TovelImage>(true)) {
        m_tovelImages.emplace_back(image);
    }
}

void TovelCanvasGroup::SetHsvg(Engine::Vector4 hsvg) {
    hueShift = hsvg.x;
    saturation = hsvg.y;
    value = hsvg.z;
    grayscale = hsvg.w;
}

void TovelCanvasGroup::UpdateAspect() {
    if (m_tovelImages.empty()) {
        return;
    }
    const Engine::GameObject* parent = GetGameObject().GetParent();
    Engine::Log::Info("TovelCanvasGroup Error on " +
                      (parent != nullptr ? parent->GetName() : GetGameObject().GetName()));
    for (const Engine::Handle<TovelImage>& handle : m_tovelImages) {
        TovelImage* image = handle.Get();
        // A handle whose image is gone is skipped but stays in the list.
        if (image == nullptr) {
            continue;
        }
        image->outlineColor = outlineColor;
        image->hueShift = hueShift;
        image->saturation = saturation;
        image->value = value;
        image->grayscale = grayscale;
        image->UpdateVerteces();
    }
}

} // namespace Tovel::UI
