/*
 * Builds tweens that drive a single property of an interface component. Each shortcut supplies a
 * getter and a setter to Make, which creates the tween in the component's own engine, tags it and
 * binds it. FadePopupGroup builds on TweenAlpha and keeps its tween in a variable the caller owns.
 */
#include "game/ui/ui_tweens.h"

#include "engine/tween/tween_system.h"

namespace Tovel::UI {

namespace {

// The getter and setter hold a raw pointer to the target, so the binding is needed: without it a
// tween could write to a destroyed component.
template <typename Target, typename Getter, typename Setter, typename Value>
Engine::Tween Make(Target& target, Getter getter, Setter setter, Value end, float duration) {
    return Engine::TweenSystem::Of(target.GetEngine())
        .To(getter, setter, end, duration)
        .Tag(&target)
        .BindTo(target);
}

} // namespace

Engine::Tween TweenAlpha(Engine::CanvasGroup& group, float end, float duration) {
    Engine::CanvasGroup* g = &group;
    return Make(
        group, [g] { return g->GetAlpha(); }, [g](float a) { g->SetAlpha(a); }, end, duration);
}

void FadePopupGroup(Engine::Tween& running, Engine::CanvasGroup* group, bool shown, float duration,
                    const Engine::Component& owner) {
    // The old fade is stopped before anything else, even when there is no group, so two fades
    // never compete for the same alpha through this variable.
    running.Kill();
    if (group == nullptr) {
        return;
    }
    // Both switches change before the fade begins, so a popup fading out stops taking input while
    // still visible.
    group->SetInteractable(shown);
    group->SetBlocksRaycasts(shown);
    running = TweenAlpha(*group, shown ? 1.0f : 0.0f, duration)
                  .Easing(Engine::Ease::OutQuart)
                  .UseRealTime()
                  .BindTo(owner);
}

Engine::Tween TweenAnchorPos(Engine::RectTransform& rect, Engine::Vector2 end, float duration) {
    Engine::RectTransform* r = &rect;
    return Make(
        rect, [r] { return r->GetAnchoredPosition(); },
        [r](Engine::Vector2 p) { r->SetAnchoredPosition(p); }, end, duration);
}

Engine::Tween TweenAnchorMin(Engine::RectTransform& rect, Engine::Vector2 end, float duration) {
    Engine::RectTransform* r = &rect;
    return Make(
        rect, [r] { return r->GetAnchorMin(); }, [r](Engine::Vector2 a) { r->SetAnchorMin(a); },
        end, duration);
}

Engine::Tween TweenAnchorMax(Engine::RectTransform& rect, Engine::Vector2 end, float duration) {
    Engine::RectTransform* r = &rect;
    return Make(
        rect, [r] { return r->GetAnchorMax(); }, [r](Engine::Vector2 a) { r->SetAnchorMax(a); },
        end, duration);
}

Engine::Tween TweenFill(Engine::UiImage& image, float end, float duration) {
    Engine::UiImage* i = &image;
    return Make(
        image, [i] { return i->GetFillAmount(); }, [i](float f) { i->SetFillAmount(f); }, end,
        duration);
}

} // namespace Tovel::UI
