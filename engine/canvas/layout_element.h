#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace Tovel::Engine {

class RectTransform;

// Something that tells layouts how big it wants to be. A value below 0 means "no opinion".
// Layout rebuilds call CalculateLayoutInputHorizontal on every element bottom-up, then the
// controllers' SetLayoutHorizontal top-down, then the same for the vertical axis (so heights can
// depend on the widths just given, as wrapped text does).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float GetMinWidth() const { return -1.0f; }
    virtual float GetPreferredWidth() const { return -1.0f; }
    virtual float GetFlexibleWidth() const { return -1.0f; }
    virtual float GetMinHeight() const { return -1.0f; }
    virtual float GetPreferredHeight() const { return -1.0f; }
    virtual float GetFlexibleHeight() const { return -1.0f; }
    // Among the elements of one object, the highest priority with an opinion wins.
    virtual int GetLayoutPriority() const { return 0; }
};

// Something that sizes and places rectangles (layout groups, size fitters).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// An element that layout groups leave alone when it says so.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

// Authored overrides of an object's layout sizes (priority 1, above images and labels).
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    bool IgnoreLayout() const override { return m_ignoreLayout; }
    void SetIgnoreLayout(bool ignore);
    float GetMinWidth() const override { return m_minWidth; }
    void SetMinWidth(float value);
    float GetMinHeight() const override { return m_minHeight; }
    void SetMinHeight(float value);
    float GetPreferredWidth() const override { return m_preferredWidth; }
    void SetPreferredWidth(float value);
    float GetPreferredHeight() const override { return m_preferredHeight; }
    void SetPreferredHeight(float value);
    float GetFlexibleWidth() const override { return m_flexibleWidth; }
    void SetFlexibleWidth(float value);
    float GetFlexibleHeight() const override { return m_flexibleHeight; }
    void SetFlexibleHeight(float value);
    int GetLayoutPriority() const override { return m_layoutPriority; }
    void SetLayoutPriority(int priority);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(float& field, float value);

    bool m_ignoreLayout = false;
    float m_minWidth = -1.0f;
    float m_minHeight = -1.0f;
    float m_preferredWidth = -1.0f;
    float m_preferredHeight = -1.0f;
    float m_flexibleWidth = -1.0f;
    float m_flexibleHeight = -1.0f;
    int m_layoutPriority = 1;
};

namespace LayoutUtility {

// The object's combined layout sizes along an axis (0 = width, 1 = height), 0 without any
// opinion; preferred is never below min.
float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
bool IgnoresLayout(const RectTransform& rect);

// Calls `found` with each active and enabled component of the object that is a T, in order.
template <typename T, typename Found>
void ForEachLive(const GameObject& object, Found&& found) {
    for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        if (!component.IsActiveAndEnabled()) {
            continue;
        }
        if (T* item = component.As<T>()) {
            found(*item);
        }
    }
}

} // namespace LayoutUtility

} // namespace Tovel::Engine
