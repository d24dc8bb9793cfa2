/*
 * Sizes root canvases to the screen, records which layouts need rebuilding, and combines the fade
 * and input gates of nested groups. UpdateForScreen takes its factor from a CanvasScale on the
 * same object and marks the layout dirty only when the resulting size or factor differs. The dirty
 * marks gather here until the canvas update reads them, and marks that arrive while a rebuild is
 * flagged are dropped. Enabling registers the canvas with the CanvasSystem, which then drives it.
 */
#include "engine/canvas/canvas.h"

#include "engine/canvas/canvas_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

namespace Tovel::Engine {

// A canvas coming or going makes the elements below it a canvas root or no longer one.
Canvas::Canvas() {
    RectTransform::RectsChanged();
}

Canvas::~Canvas() {
    RectTransform::RectsChanged();
}

bool Canvas::IsRootCanvas() const {
    const GameObject* parent = GetGameObject().GetParent();
    return parent == nullptr || parent->FindInParents<Canvas>(true) == nullptr;
}

Canvas* Canvas::GetRootCanvas() {
    Canvas* root = this;
    // The walk goes on to the top of the tree, so the outermost canvas wins, not the nearest one
    // above.
    for (GameObject* o = GetGameObject().GetParent(); o != nullptr; o = o->GetParent()) {
        if (auto* canvas = o->GetComponent<Canvas>()) {
            root = canvas;
        }
    }
    return root;
}

float Canvas::GetReferencePixelsPerUnit() const {
    const GameObject* root = &GetGameObject();
    for (const GameObject* o = root->GetParent(); o != nullptr; o = o->GetParent()) {
        if (o->GetComponent<Canvas>() != nullptr) {
            root = o;
        }
    }
    const auto* scaler = root->GetComponent<CanvasScale>();
    const float ppu = scaler != nullptr ? scaler->GetSettings().referencePixelsPerUnit : 100.0f;
    // A zero, negative or non-finite setting falls back to 100, so callers can divide by the
    // result.
    return ppu > 0.0f && std::isfinite(ppu) ? ppu : 100.0f;
}

void Canvas::UpdateForScreen(Vector2 screenSize) {
    const auto* scaler = GetComponent<CanvasScale>();
    const float factor = scaler != nullptr ? scaler->ScaleFactorFor(screenSize) : 1.0f;
    const Vector2 size = screenSize / factor;
    // Compared before the new values are stored. The factor is tested too: doubling both screen
    // and factor leaves the size in canvas units equal, yet screen positions still change.
    if (!(size == m_size) || factor != m_scaleFactor) {
        RectTransform::RectsChanged();
        MarkLayoutDirty();
    }
    m_scaleFactor = factor;
    m_size = size;
    m_screen = screenSize;
    Transform& t = GetGameObject().GetTransform();
    // The object sits at the screen's centre in pixels. A 1600x1200 screen at factor 2 gives a
    // size of 800x600, a position of (800, 600) and a scale of 2.
    t.SetPosition({screenSize.x * 0.5f, screenSize.y * 0.5f, 0.0f});
    t.SetRotation(Quaternion());
    t.SetLocalScale({factor, factor, factor});
}

void Canvas::MarkLayoutDirty() {
    if (!m_rebuildingLayout) {
        m_layoutDirty = true;
    }
}

void Canvas::MarkLayoutRootDirty(const GameObject& root) {
    // A whole rebuild already covers this root, so it need not be listed as well.
    if (m_rebuildingLayout || m_layoutDirty) {
        return;
    }
    const Handle<GameObject> handle(const_cast<GameObject*>(&root));
    // The search keeps each root in the list once, however many changes are reported below it.
    if (std::find(m_dirtyRoots.begin(), m_dirtyRoots.end(), handle) == m_dirtyRoots.end()) {
        m_dirtyRoots.push_back(handle);
    }
}

void Canvas::Awake() {
    EnsureRectTransform(GetGameObject());
}

void Canvas::OnEnable() {
    // Each enabling brings a new, higher serial, so a canvas switched off and on again sorts
    // behind others of equal order and draws over them.
    m_enableSerial = CanvasSystem::Of(GetEngine()).Register(*this);
    MarkLayoutDirty();
}

void Canvas::OnDisable() {
    if (IsDestroyed()) {
        RectTransform::RectsChanged();
    }
    // Looked up with GetSystem rather than Of, which would add a system merely to unregister from
    // it.
    if (auto* system = GetEngine().GetSystem<CanvasSystem>()) {
        system->Unregister(*this);
    }
}

void Canvas::OnDestroy() {
    RectTransform::RectsChanged();
}

float CanvasScale::ComputeScaleFactor(const Settings& s, Vector2 screen) {
    float factor = 1.0f;
    if (s.mode == ScaleMode::ConstantPixelSize) {
        factor = s.scaleFactor;
    } else {
        const Vector2 ref = s.referenceResolution;
        // Written as negated comparisons so that NaN fails them too, as do zero and negative
        // sizes.
        if (!(ref.x > 0.0f) || !(ref.y > 0.0f) || !(screen.x > 0.0f) || !(screen.y > 0.0f)) {
            return 1.0f;
        }
        const float wide = screen.x / ref.x;
        const float tall = screen.y / ref.y;
        switch (s.matchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            const float match =
                std::isfinite(s.matchWidthOrHeight) ? Maths::Clamp01(s.matchWidthOrHeight) : 0.0f;
            // Blending logarithms makes doubling and halving cancel out. With wide 2, tall 0.5 and
            // match 0.5, the logs 1 and -1 average to 0 and the factor is 1, where a linear blend
            // would give 1.25.
            factor = std::exp2(Maths::LerpUnclamped(std::log2(wide), std::log2(tall), match));
            break;
        }
        case ScreenMatchMode::Expand:
            factor = std::min(wide, tall);
            break;
        case ScreenMatchMode::Shrink:
            factor = std::max(wide, tall);
            break;
        }
    }
    // UpdateForScreen divides by this factor, so tiny, negative and non-finite values become 1.
    return std::isfinite(factor) && factor > 1e-4f ? factor : 1.0f;
}

void CanvasScale::SetSettings(const Settings& settings) {
    m_settings = settings;
    if (auto* canvas = GetComponent<Canvas>()) {
        canvas->MarkLayoutDirty();
    }
}

void CanvasGroup::SetAlpha(float alpha) {
    m_alpha = std::isfinite(alpha) ? Maths::Clamp01(alpha) : 1.0f;
}

CanvasGroup::Effect CanvasGroup::Combined(const GameObject& object) {
    Effect effect;
    for (const GameObject* o = &object; o != nullptr; o = o->GetParent()) {
        bool stop = false;
        for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            if (!group->IsEnabled()) {
                continue;
            }
            effect.alpha *= group->m_alpha;
            effect.interactable = effect.interactable && group->m_interactable;
            effect.blocksRaycasts = effect.blocksRaycasts && group->m_blocksRaycasts;
            // Only noted here, so that the other groups on the same object still count before the
            // walk ends. A disabled group is skipped above and cannot stop the walk.
            stop = stop || group->m_ignoreParentGroups;
        }
        const auto* canvas = o->GetComponent<Canvas>();
        if (stop || (canvas != nullptr && canvas->IsRootCanvas())) {
            break;
        }
    }
    return effect;
}

} // namespace Tovel::Engine
