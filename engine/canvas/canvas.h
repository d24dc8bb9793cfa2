#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"

#include <cstdint>
#include <vector>

namespace Tovel::Engine {

class RectTransform;

// A screen-space overlay: the root of a tree of interface elements drawn over the world.
// Canvases draw in ascending sort order (equal orders in the order they were enabled); inside a
// canvas, parents draw before their children and children in sibling order.
//
// A root canvas drives its object: the rectangle is the screen size over the scale factor (from
// a CanvasScale on the same object, else 1), centred on the screen, and the Transform's scale
// is the scale factor, so canvas units times the factor are screen pixels. Give a root canvas an
// object without a parent (or under identity transforms). A canvas below another canvas is laid
// out as a plain element of its parent canvas and draws with it.
class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    int GetSortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    bool IsRootCanvas() const;
    // This canvas when it is a root, else the root above it.
    Canvas* GetRootCanvas();
    // Screen pixels per canvas unit.
    float GetScaleFactor() const { return m_scaleFactor; }
    // Canvas units.
    Vector2 GetSize() const { return m_size; }
    // Sprite pixels that make one canvas unit at a sprite's own pixels per unit.
    float GetReferencePixelsPerUnit() const;

    // Takes the screen size and the scaler's factor and places the root object (done by the
    // canvas update each frame).
    void UpdateForScreen(Vector2 screenSize);

    // Everything below this canvas needs laying out again (its size changed); the next canvas
    // update rebuilds the whole layout.
    void MarkLayoutDirty();
    // A layout below this canvas changed: the next canvas update rebuilds the layout of the
    // object and everything below it (unless the whole canvas is rebuilt anyway).
    void MarkLayoutRootDirty(const GameObject& root);
    bool IsLayoutDirty() const { return m_layoutDirty || !m_dirtyRoots.empty(); }
    bool IsWholeLayoutDirty() const { return m_layoutDirty; }
    // The layout roots marked since the last clear, each once.
    const std::vector<Handle<GameObject>>& GetDirtyLayoutRoots() const { return m_dirtyRoots; }
    void ClearLayoutDirty() {
        m_layoutDirty = false;
        m_dirtyRoots.clear();
    }
    bool IsRebuildingLayout() const { return m_rebuildingLayout; }
    void SetRebuildingLayout(bool rebuilding) { m_rebuildingLayout = rebuilding; }
    // Enable order, for stable sorting of equal sort orders.
    std::uint64_t GetEnableSerial() const { return m_enableSerial; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int m_sortingOrder = 0;
    float m_scaleFactor = 1.0f;
    Vector2 m_size;
    Vector2 m_screen;
    std::uint64_t m_enableSerial = 0;
    bool m_layoutDirty = true;
    std::vector<Handle<GameObject>> m_dirtyRoots;
    bool m_rebuildingLayout = false;
};

// Chooses a root canvas's scale factor so layouts hold from a phone held upright to a desktop
// window.
class CanvasScale : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    // MatchWidthOrHeight blends (in log space) between fitting the width (0) and the height (1);
    // Expand keeps the whole reference area visible; Shrink fills the screen with it.
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    struct Settings {
        ScaleMode mode = ScaleMode::ConstantPixelSize;
        float scaleFactor = 1.0f; // ConstantPixelSize
        Vector2 referenceResolution{800.0f, 600.0f};
        ScreenMatchMode matchMode = ScreenMatchMode::MatchWidthOrHeight;
        float matchWidthOrHeight = 0.0f; // 0..1
        float referencePixelsPerUnit = 100.0f;
    };

    // The factor for a screen size; 1 for a screen or settings that give no usable factor (an
    // empty window, a zero reference).
    static float ComputeScaleFactor(const Settings& settings, Vector2 screenSize);

    Settings& GetSettings() { return m_settings; }
    const Settings& GetSettings() const { return m_settings; }
    void SetSettings(const Settings& settings);
    float ScaleFactorFor(Vector2 screenSize) const {
        return ComputeScaleFactor(m_settings, screenSize);
    }

private:
    Settings m_settings;
};

// Fades and gates a whole subtree: alpha multiplies down the tree, `interactable` false makes
// every selectable below non-interactable, `blocksRaycasts` false lets pointers pass through to
// what is under. With `ignoreParentGroups` the groups above are not applied.
class CanvasGroup : public Component {
public:
    float GetAlpha() const { return m_alpha; }
    void SetAlpha(float alpha);
    bool IsInteractable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    bool GetBlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { m_blocksRaycasts = blocks; }
    bool GetIgnoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { m_ignoreParentGroups = ignore; }

    // The combined effect of the enabled groups on the object and above it (up to its root
    // canvas).
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect Combined(const GameObject& object);

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

} // namespace Tovel::Engine
