/*
 * Applies a push button's state to its visuals: visibility switches, texts, colours, sprites and
 * tweened effects. Small helpers resolve handles and skip missing parts, so the public methods can
 * be called on a partly filled skin. Most effects follow one pattern: kill the sequence kept in a
 * member, build a new one with NewSequence, and store it so that a later call or OnDestroy can end
 * it. The delayed effects split into a Start method that waits, an Activate method that builds the
 * loop, and a Stop method that also restores the resting pose. UpdateAspect copies the button's
 * configuration onto the parts.
 */
#include "game/ui/push_button_skin.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/ui/btn_color_changer.h"
#include "game/ui/push_button.h"

#include <initializer_list>

namespace Tovel::UI {

namespace {

Engine::TweenSystem& Tweens() {
    return Engine::TweenSystem::Of(Engine::Engine::Current());
}

void SetObjectActive(const Engine::Handle<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* o = object.Get()) {
        o->SetActive(active);
    }
}

// Switches the whole game object that owns the component, so anything else on that object goes on
// or off with it.
template <typename T>
void SetComponentObjectActive(const Engine::Handle<T>& component, bool active) {
    if (T* c = component.Get()) {
        c->GetGameObject().SetActive(active);
    }
}

void SetAllActive(const std::vector<Engine::Handle<Engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects) {
        SetObjectActive(object, active);
    }
}

// Considers the front entry alone. If the first handle no longer resolves but the second does, the
// result is still null, so the getters built on this fall back to their defaults instead of
// searching further.
template <typename T>
T* First(const std::vector<Engine::Handle<T>>& list) {
    return list.empty() ? nullptr : list.front().Get();
}

std::string FirstText(const std::vector<Engine::Handle<Engine::Label>>& labels) {
    const Engine::Label* label = First(labels);
    return label != nullptr ? label->GetText() : std::string();
}

void SetAllText(const std::vector<Engine::Handle<Engine::Label>>& labels, const std::string& text) {
    for (const auto& handle : labels) {
        if (Engine::Label* label = handle.Get()) {
            label->SetText(text);
        }
    }
}

// White stands in when the first graphic is missing, so a caller can't tell a white graphic from
// an absent one.
template <typename T>
Engine::Color FirstColor(const std::vector<Engine::Handle<T>>& graphics) {
    const T* graphic = First(graphics);
    return graphic != nullptr ? graphic->GetColor() : Engine::Color::White();
}

template <typename T>
void SetAllColor(const std::vector<Engine::Handle<T>>& graphics, Engine::Color color) {
    for (const auto& handle : graphics) {
        if (T* graphic = handle.Get()) {
            graphic->SetColor(color);
        }
    }
}

Engine::Sprite FirstSprite(const std::vector<Engine::Handle<Engine::UiImage>>& images) {
    const Engine::UiImage* image = First(images);
    return image != nullptr ? image->GetSprite() : Engine::Sprite{};
}

// Shows every image when the sprite is set, hides them all when it is empty, and sets it.
void SetAllSprite(const std::vector<Engine::Handle<Engine::UiImage>>& images,
                  const Engine::Sprite& sprite) {
    for (const auto& handle : images) {
        if (Engine::UiImage* image = handle.Get()) {
            image->GetGameObject().SetActive(sprite.IsValid());
            image->SetSprite(sprite);
        }
    }
}

// With onlyMax the label gets a fixed size and the minimum is ignored. For {17, 80} that means
// exactly 80, while the other mode lets the label fit itself between 17 and 80. The auto-size
// range takes whole numbers, so the casts drop any fraction: a minimum of 17.5 becomes 17.
void SetLabelSizes(const std::vector<Engine::Handle<Engine::Label>>& labels, bool onlyMax,
                   Engine::Vector2 minMax) {
    for (const auto& handle : labels) {
        Engine::Label* label = handle.Get();
        if (label == nullptr) {
            continue;
        }
        if (onlyMax) {
            label->SetAutoSize(false);
            label->SetFontSize(minMax.y);
        } else {
            label->SetAutoSize(true);
            label->SetAutoSizeRange(static_cast<int>(minMax.x), static_cast<int>(minMax.y));
        }
    }
}

// The two lambdas hold a plain reference to the rectangle, which is why the tween is bound to it:
// it must not outlive its target. The setter reads the whole position again on each step and
// replaces just y, so a change made to x in the meantime survives.
Engine::Tween AnchoredYTo(Engine::RectTransform& rect, float y, float duration) {
    return Tweens()
        .To([&rect] { return rect.GetAnchoredPosition().y; },
            [&rect](float value) {
                Engine::Vector2 position = rect.GetAnchoredPosition();
                position.y = value;
                rect.SetAnchoredPosition(position);
            },
            y, duration)
        .Tag(&rect)
        .BindTo(rect);
}

void SetAnchoredY(Engine::RectTransform& rect, float y) {
    Engine::Vector2 position = rect.GetAnchoredPosition();
    position.y = y;
    rect.SetAnchoredPosition(position);
}

void SetImageAlpha(Engine::UiImage& image, float alpha) {
    image.SetColor(image.GetColor().WithAlpha(alpha));
}

// Goes through SetImageAlpha, which keeps the image's current red, green and blue, so a colour
// change made during the blink isn't undone. As in AnchoredYTo, the binding protects the captured
// reference.
Engine::Tween ImageAlphaTo(Engine::UiImage& image, float alpha, float duration) {
    return Tweens()
        .To([&image] { return image.GetColor().a; },
            [&image](float value) { SetImageAlpha(image, value); }, alpha, duration)
        .Tag(&image)
        .BindTo(image);
}

} // namespace

// ---- Set-up ----

void PushButtonSkin::Awake() {
    SetupHSVGVector();
    // SetAllGraphicsActive and Fade work on this group, taken from the skin's own object, and do
    // nothing when there is none.
    m_canvasGroup = GetComponent<Engine::CanvasGroup>();
}

// A new sequence or tween member belongs in this list too, because several of the callbacks
// capture the skin. The punch of UnlockRoutine isn't kept in a member and relies on its link
// alone.
void PushButtonSkin::OnDestroy() {
    // Linked tweens stop by themselves; killing them now also drops their callbacks at once.
    for (const Engine::Tween& tween : std::initializer_list<Engine::Tween>{
             m_scrollShineSequence, m_scrollShineStartDelaySequence, m_blinkShineSequence,
             m_bounceLoopSequence, m_bounceSequenceOnPointer, m_bounceSequenceOnClick,
             m_bounceLoopStartDelaySequence, m_pressSequence, m_fadeTween}) {
        tween.Kill();
    }
}

// Packs the four authored values into the vector that UpdateBlackVeil hands to the filter. After
// one of those fields changes, this has to run again before the veil shows it; UpdateAspect does
// so.
void PushButtonSkin::SetupHSVGVector() {
    m_blackVeilHsvg = {m_blackVeilHue, m_blackVeilSaturation, m_blackVeilLuminosityValue,
                       m_blackVeilGreyScale};
}

// Names the object in log messages. A skin without a parent reports its own name.
std::string PushButtonSkin::ParentName() const {
    const Engine::GameObject* parent = GetGameObject().GetParent();
    return parent != nullptr ? parent->GetName() : GetGameObject().GetName();
}

// ignoreTimeScale is read here, at creation, so changing it affects sequences started afterwards
// and not those already running.
Engine::Sequence PushButtonSkin::NewSequence() {
    Engine::Sequence sequence = Tweens().CreateSequence();
    sequence.UseRealTime(ignoreTimeScale).BindTo(*this);
    return sequence;
}

Engine::Tween PushButtonSkin::Linked(Engine::Tween tween) {
    return tween.UseRealTime(ignoreTimeScale).BindTo(*this);
}

// ---- Properties ----

std::string PushButtonSkin::TitleText() const {
    return FirstText(m_titleTextArray);
}

void PushButtonSkin::SetTitleText(const std::string& text) {
    SetAllText(m_titleTextArray, text);
}

std::string PushButtonSkin::CounterText() const {
    return FirstText(m_counterLabelArray);
}

void PushButtonSkin::SetCounterText(const std::string& text) {
    SetAllText(m_counterLabelArray, text);
}

Engine::Color PushButtonSkin::TitleTextColor() const {
    return FirstColor(m_titleTextArray);
}

void PushButtonSkin::SetTitleTextColor(Engine::Color color) {
    SetAllColor(m_titleTextArray, color);
}

Engine::Color PushButtonSkin::CounterTextColor() const {
    return FirstColor(m_counterLabelArray);
}

void PushButtonSkin::SetCounterTextColor(Engine::Color color) {
    SetAllColor(m_counterLabelArray, color);
}

Engine::Sprite PushButtonSkin::TitleIconSprite() const {
    return FirstSprite(m_titleIcons);
}

void PushButtonSkin::SetTitleIconSprite(const Engine::Sprite& sprite) {
    SetAllSprite(m_titleIcons, sprite);
}

Engine::Color PushButtonSkin::TitleIconColor() const {
    return FirstColor(m_titleIcons);
}

void PushButtonSkin::SetTitleIconColor(Engine::Color color) {
    SetAllColor(m_titleIcons, color);
}

Engine::Sprite PushButtonSkin::TitleIconOutlineSprite() const {
    return FirstSprite(m_titleIconOutlines);
}

void PushButtonSkin::SetTitleIconOutlineSprite(const Engine::Sprite& sprite) {
    SetAllSprite(m_titleIconOutlines, sprite);
}

Engine::Color PushButtonSkin::TitleIconOutlineColor() const {
    return FirstColor(m_titleIconOutlines);
}

void PushButtonSkin::SetTitleIconOutlineColor(Engine::Color color) {
    SetAllColor(m_titleIconOutlines, color);
}

// The array holds plain components, hence the cast. The result is null when the array is empty,
// when the first handle is missing, and also when the first component doesn't implement the
// interface, even if a later one does.
ISkinCurrencyDisplay* PushButtonSkin::CurrencyDisplay() const {
    return dynamic_cast<ISkinCurrencyDisplay*>(First(m_currencyDisplayArray));
}

Engine::ParticleSystemComponent* PushButtonSkin::currencyLoopParticleSystem() const {
    ISkinCurrencyDisplay* display = CurrencyDisplay();
    return display != nullptr ? display->GetLoopParticles() : nullptr;
}

Engine::ParticleSystemComponent* PushButtonSkin::currencyBurstParticleSystem() const {
    ISkinCurrencyDisplay* display = CurrencyDisplay();
    return display != nullptr ? display->GetBurstParticles() : nullptr;
}

Engine::RectTransform* PushButtonSkin::CounterIconRect() const {
    ISkinCurrencyDisplay* display = CurrencyDisplay();
    return display != nullptr ? display->GetIconRect() : nullptr;
}

const CurrencyAsset* PushButtonSkin::GetCurrencyAsset() const {
    ISkinCurrencyDisplay* display = CurrencyDisplay();
    return display != nullptr ? display->GetCurrencyAsset() : nullptr;
}

void PushButtonSkin::SetCurrencyAsset(const CurrencyAsset* asset) {
    for (const auto& handle : m_currencyDisplayArray) {
        if (auto* display = dynamic_cast<ISkinCurrencyDisplay*>(handle.Get())) {
            display->SetCurrencyAsset(asset);
        }
    }
}

// ---- Black veil and visibility ----

void PushButtonSkin::UpdateBlackVeil(bool interactable) {
    if (m_blackVeilUseTovelCanvas) {
        if (auto* filter = dynamic_cast<IBlackVeilFilter*>(m_blackVeilCanvas.Get())) {
            if (interactable) {
                filter->SetGrayscale(0.0f);
            } else {
                filter->SetHsvg(m_blackVeilHsvg);
            }
            filter->UpdateAspect();
        }
    } else {
        SetAllActive(m_blackVeilGOArray, !interactable);
        if (m_disableActiveGOArrayWhenBV) {
            SetAllActive(m_activeGOArray, interactable);
        }
    }
    // Runs in both modes, so the loop particles follow interactability whichever kind of veil is
    // used.
    SetActiveLoopParticleSystem(interactable);
}

// Hides through the group's alpha and leaves the objects active, so their own active flags need no
// restoring when the graphics are shown again.
void PushButtonSkin::SetAllGraphicsActive(bool active) {
    if (Engine::CanvasGroup* group = m_canvasGroup.Get()) {
        group->SetAlpha(active ? 1.0f : 0.0f);
    }
}

void PushButtonSkin::SetActiveAdContainers(bool active) {
    SetAllActive(m_adGOArray, active);
}

void PushButtonSkin::ChangeUseLoopParticleSystem(bool use, bool isInteractable) {
    // The flag must be stored first, since SetActiveLoopParticleSystem combines it with its
    // argument. With use true and isInteractable false, the particles stay hidden until the button
    // becomes interactable.
    m_useLoopParticleSystem = use;
    SetActiveLoopParticleSystem(isInteractable);
}

void PushButtonSkin::SetActiveLoopParticleSystem(bool active) {
    SetComponentObjectActive(loopParticleSystem, active && m_useLoopParticleSystem);
}

void PushButtonSkin::Fade(float fadeValue, float time) {
    Engine::CanvasGroup* group = m_canvasGroup.Get();
    if (group == nullptr) {
        return;
    }
    // Two fades running together would both write the alpha. The tag set on the new tween is what
    // lets the next call find it here; this also ends tweens that other code has tagged with the
    // same group.
    Tweens().KillByTarget(group);
    m_fadeTween = Linked(Tweens()
                             .To([group] { return group->GetAlpha(); },
                                 [group](float alpha) { group->SetAlpha(alpha); }, fadeValue, time)
                             .Tag(group));
}

void PushButtonSkin::ShowNotification(const std::string& notificationTxt) {
    SetObjectActive(m_notificationParent, true);
    if (Engine::Label* label = m_notificationText.Get()) {
        label->SetText(notificationTxt);
    }
}

void PushButtonSkin::HideNotification() {
    SetObjectActive(m_notificationParent, false);
}

void PushButtonSkin::SetSelected(bool active) {
    SetObjectActive(m_selectorObject, active);
}

void PushButtonSkin::SetEquipped(bool active) {
    SetAllActive(m_equippedTickGOArray, active);
}

// ---- Press and click ----

void PushButtonSkin::OnPointerDownResetClickBounceScale() {
    Engine::RectTransform* graphic = m_graphicTfm.Get();
    if (graphic == nullptr) {
        return;
    }
    m_bounceSequenceOnPointer.Kill();
    m_bounceSequenceOnClick.Kill();
    m_bounceSequenceOnPointer = NewSequence();
    m_bounceSequenceOnPointer.Append(
        Engine::TweenScale(graphic->GetTransform(), m_pressedScale, m_pressScaleDuration)
            .Easing(Engine::Ease::OutQuad));
}

// A release that counts as a click overshoots before settling: with the defaults, to 1.1 in 0.07 s
// and back to 1 in another 0.07 s. A release without a click goes straight to 1 in 0.07 s.
void PushButtonSkin::OnPointerUpBounceScale(bool isClicked) {
    Engine::RectTransform* graphic = m_graphicTfm.Get();
    if (graphic == nullptr) {
        return;
    }
    m_bounceSequenceOnPointer.Kill();
    m_bounceSequenceOnPointer = NewSequence();
    if (isClicked) {
        m_bounceSequenceOnPointer.Append(
            Engine::TweenScale(graphic->GetTransform(), m_clickBounceScale, m_pressScaleDuration)
                .Easing(Engine::Ease::OutQuad));
    }
    m_bounceSequenceOnPointer.Append(
        Engine::TweenScale(graphic->GetTransform(), 1.0f, m_pressScaleDuration)
            .Easing(Engine::Ease::OutQuad));
}

void PushButtonSkin::OnClickBounce() {
    Engine::Log::Info("BOUNCE");
    Engine::RectTransform* graphic = m_graphicTfm.Get();
    if (graphic == nullptr) {
        return;
    }
    // The click follows the release: its bounce takes over from the release's.
    m_bounceSequenceOnPointer.Kill();
    m_bounceSequenceOnClick.Kill();
    // Kept apart from the pointer sequence, so that a new press can cancel either one. A second
    // click during the bounce restarts it from the scale reached so far.
    m_bounceSequenceOnClick = NewSequence();
    m_bounceSequenceOnClick
        .Append(
            Engine::TweenScale(graphic->GetTransform(), m_clickBounceScale, m_pressScaleDuration)
                .Easing(Engine::Ease::OutQuad))
        .Append(Engine::TweenScale(graphic->GetTransform(), 1.0f, m_pressScaleDuration)
                    .Easing(Engine::Ease::OutQuad));
}

// Places the part without animation. The kill has to come first, or a release animation still
// running would move the part away from the position set here.
void PushButtonSkin::ResetPressableMovingPart(bool isUp) {
    m_pressSequence.Kill(true);
    if (Engine::RectTransform* part = m_pressableMovingPartRectTfm.Get()) {
        SetAnchoredY(*part, isUp ? m_pressablePartYPosesUpDown.x : m_pressablePartYPosesUpDown.y);
    }
}

// Animates towards the up position, m_pressablePartYPosesUpDown.x, from wherever the part is. The
// way down has no tween in this class: ResetPressableMovingPart(false) jumps there.
void PushButtonSkin::StartReleasePressAnimation() {
    m_pressSequence.Kill();
    Engine::RectTransform* part = m_pressableMovingPartRectTfm.Get();
    if (part == nullptr) {
        return;
    }
    m_pressSequence = NewSequence();
    m_pressSequence.Append(
        AnchoredYTo(*part, m_pressablePartYPosesUpDown.x, m_pressDuration).Easing(m_pressEase));
}

void PushButtonSkin::StopPressAnimation() {
    m_pressSequence.Kill(true);
}

void PushButtonSkin::PlayClickParticles() {
    if (Engine::ParticleSystemComponent* particles = clickParticleSystem.Get()) {
        particles->Play();
    }
}

// ---- Idle bounce ----

void PushButtonSkin::StartLoopBouncing() {
    m_bounceLoopStartDelaySequence.Kill();
    m_bounceLoopStartDelaySequence = NewSequence();
    // The callback reaches StopLoopBouncing, which kills the very sequence that is running it.
    // Steps appended after this callback could therefore not be relied on to run. The scroll
    // shine's delay works the same way.
    m_bounceLoopStartDelaySequence.AppendWait(m_bounceLoopStartDelay).AppendCallback([this] {
        ActivateLoopBouncing();
    });
}

void PushButtonSkin::ActivateLoopBouncing() {
    // Ends a previous loop and puts the scale back to one, so the new punch doesn't start from a
    // half-finished one.
    StopLoopBouncing();
    Engine::RectTransform* graphic = m_graphicTfm.Get();
    if (graphic == nullptr) {
        return;
    }
    m_bounceLoopSequence = NewSequence();
    // One cycle is the punch plus the pause: with the defaults, 0.4 s + 2.0 s = 2.4 s. The loop
    // runs until StopLoopBouncing or OnDestroy kills it.
    m_bounceLoopSequence
        .Append(Engine::PunchScale(graphic->GetTransform(), m_bounceLoopPunchScale,
                                   m_bounceLoopDuration, m_bounceLoopVibrato,
                                   m_bounceLoopElasticity))
        .AppendWait(m_bounceLoopPauseDuration)
        .Repeat(-1);
}

void PushButtonSkin::StopLoopBouncing() {
    // A pending start would bring the bounce back after it was stopped.
    m_bounceLoopStartDelaySequence.Kill();
    m_bounceLoopSequence.Kill(true);
    m_bounceLoopSequence = {};
    // The reset comes after the kill, so the final scale is one wherever the loop was interrupted.
    // Press and click bounces scale this same graphic, so stopping the loop while the button is
    // held also resets the pressed scale.
    if (Engine::RectTransform* graphic = m_graphicTfm.Get()) {
        graphic->GetTransform().SetLocalScale(Engine::Vector3::One());
    }
}

// ---- Shines ----

void PushButtonSkin::StartScrollShine() {
    if (!m_scrollShineImage) {
        return;
    }
    // The image is already visible during the delay, at whatever position it has;
    // ActivateScrollShine moves it to the start when the sweep begins.
    SetComponentObjectActive(m_scrollShineImage, true);
    m_scrollShineStartDelaySequence.Kill();
    m_scrollShineStartDelaySequence = NewSequence();
    m_scrollShineStartDelaySequence.AppendWait(m_scrollShineStartDelay).AppendCallback([this] {
        ActivateScrollShine();
    });
}

void PushButtonSkin::ActivateScrollShine() {
    if (!m_scrollShineImage) {
        return;
    }
    // This puts the image at the start position but also hides it, so it has to be shown again
    // afterwards. Without this call the sweep would begin wherever the last one was cut off.
    StopScrollShine();
    Engine::UiImage& image = *m_scrollShineImage;
    image.GetGameObject().SetActive(true);
    Engine::RectTransform& rect = image.GetRectTransform();
    m_scrollShineSequence = NewSequence();
    // The image travels to the end position, rests there for the pause, then jumps back to the
    // start. With the defaults a cycle lasts 2.0 s + 2.0 s = 4.0 s.
    m_scrollShineSequence
        .Append(Tweens()
                    .To([&rect] { return rect.GetAnchoredPosition(); },
                        [&rect](Engine::Vector2 p) { rect.SetAnchoredPosition(p); },
                        m_scrollShineEndAnchorPos, m_scrollShineDuration)
                    .Tag(&rect)
                    .BindTo(rect)
                    .Easing(m_scrollShineEase))
        .AppendWait(m_scrollShinePauseDuration)
        .Repeat(-1, Engine::LoopType::Restart);
}

void PushButtonSkin::StopScrollShine() {
    if (!m_scrollShineImage) {
        return;
    }
    // A pending start would bring the shine back after it was stopped.
    m_scrollShineStartDelaySequence.Kill();
    m_scrollShineSequence.Kill(true);
    m_scrollShineSequence = {};
    m_scrollShineImage->GetRectTransform().SetAnchoredPosition(m_scrollShineStartAnchorPos);
    m_scrollShineImage->GetGameObject().SetActive(false);
}

// Has no start delay, unlike the scroll shine. StopBlinkShine first sets the alpha to the minimum
// and hides the image, so the image must be activated after it. With the defaults the alpha rises
// from 0 to 0.025 in 0.5 s and falls back in 0.5 s; ending each cycle at the minimum lets it
// repeat without a jump.
void PushButtonSkin::StartBlinkShine() {
    if (!m_blinkShineImage) {
        return;
    }
    StopBlinkShine();
    Engine::UiImage& image = *m_blinkShineImage;
    image.GetGameObject().SetActive(true);
    const float half = m_blinkShineDuration * 0.5f;
    m_blinkShineSequence = NewSequence();
    m_blinkShineSequence
        .Append(ImageAlphaTo(image, m_blinkShineMaxAlpha, half).Easing(m_blinkShineEase))
        .Append(ImageAlphaTo(image, m_blinkShineMinAlpha, half).Easing(m_blinkShineEase))
        .Repeat(-1);
}

void PushButtonSkin::StopBlinkShine() {
    if (!m_blinkShineImage) {
        return;
    }
    m_blinkShineSequence.Kill(true);
    m_blinkShineSequence = {};
    // Set after the kill, so that the tween can't overwrite it and the next blink starts from the
    // minimum.
    SetImageAlpha(*m_blinkShineImage, m_blinkShineMinAlpha);
    m_blinkShineImage->GetGameObject().SetActive(false);
}

// ---- Unlock ----

void PushButtonSkin::LaunchUnlockAnimation() {
    if (GetGameObject().IsActiveInHierarchy()) {
        StartRoutine(UnlockRoutine());
    }
}

// Counted from the moment the effect shows, the steps fall at 0.7 s, 1.0 s, 1.25 s and 1.5 s. The
// callbacks are optional and tested before use, because calling an empty std::function throws.
Engine::Routine PushButtonSkin::UnlockRoutine() {
    co_await Engine::NextFrame{};
    SetObjectActive(m_unlockFXGO, true);
    co_await Engine::Wait{0.7f};
    if (Engine::ParticleSystemComponent* particles = m_unlockPS.Get()) {
        particles->Play();
    }
    if (onUnlockAnimationSetInteractableAction) {
        onUnlockAnimationSetInteractableAction();
    }
    co_await Engine::Wait{0.3f};
    // Lasts 0.5 s, so onUnlockAnimationFinishedAction comes halfway through it and the effect
    // hides as it ends. This punches the skin's own transform, not m_graphicTfm. With
    // ignoreTimeScale the punch runs on real time while the waits use game time, so the two drift
    // apart when the time scale isn't 1.
    Linked(Engine::PunchScale(GetTransform(), {0.2f, 0.2f, 0.2f}, 0.5f, 3, 0.3f));
    co_await Engine::Wait{0.25f};
    if (onUnlockAnimationFinishedAction) {
        onUnlockAnimationFinishedAction();
    }
    co_await Engine::Wait{0.25f};
    SetObjectActive(m_unlockFXGO, false);
}

// ---- Aspect ----

void PushButtonSkin::UpdateColors() {
    Engine::Log::Info("PUSHBTN SKIN : UpdateColors on " + ParentName());
    if (BtnColorChanger* changer = GetComponent<BtnColorChanger>()) {
        changer->ForceUpdate();
    }
}

// The copiers are gathered once and then run in three passes, so that rectangles are copied before
// layout groups, and layout groups before layout elements, whatever their order in the hierarchy.
// If a LayoutElement copier is found before a RectTransform one, the latter still runs first. A
// copier whose pass isn't in the list doesn't run.
void PushButtonSkin::UpdateBlackVeilRects() {
    Engine::Log::Info("PUSHBTN SKIN : UpdateBlackVeilRects on " + ParentName());
    std::vector<IBlackVeilCopier*> copiers;
    for (Engine::Component* component :
         GetGameObject().FindAllInChildren<Engine::Component>(true)) {
        if (auto* copier = dynamic_cast<IBlackVeilCopier*>(component)) {
            copiers.push_back(copier);
        }
    }
    for (const IBlackVeilCopier::Pass pass :
         {IBlackVeilCopier::Pass::RectTransform, IBlackVeilCopier::Pass::HorizontalLayoutGroup,
          IBlackVeilCopier::Pass::LayoutElement}) {
        for (IBlackVeilCopier* copier : copiers) {
            if (copier->CopierPass() == pass) {
                copier->CopyValues();
            }
        }
    }
}

void PushButtonSkin::SetTextFontSizeMinMax() {
    SetLabelSizes(m_titleTextArray, m_titleTextOnlyUseMaxSize, m_titleTextMinMaxSize);
    SetLabelSizes(m_counterLabelArray, m_counterLabelOnlyUseMaxSize, m_counterLabelMinMaxSize);
}

// Visibility follows the button's flags, while an empty configured text or sprite leaves the
// current one in place. An empty title string therefore keeps the authored title and can't be used
// to clear it.
void PushButtonSkin::UpdateAspect(const PushButton& btn) {
    Engine::Log::Info("PUSHBTN SKIN : UpdateAspect on " + ParentName());
    SetupHSVGVector();
    SetActiveLoopParticleSystem(m_useLoopParticleSystem);
    SetTextFontSizeMinMax();

    for (const auto& handle : m_titleTextArray) {
        SetComponentObjectActive(handle, btn.UseTitleText());
    }
    if (!btn.ConfigTitleString().empty()) {
        SetTitleText(btn.ConfigTitleString());
    }
    // The parent holds both title parts, so it stays active while either one is in use.
    SetAllActive(m_titleParentArray, btn.UseTitleIcon() || btn.UseTitleText());
    // Outlines need both a used icon and an outline sprite of their own.
    const bool useOutline = btn.UseTitleIcon() && btn.ConfigTitleIconOutlineSprite().IsValid();
    // SetTitleIconSprite isn't used here because it ties visibility to the sprite: an empty
    // configured sprite would hide icons that the button wants shown with their authored image.
    for (const auto& handle : m_titleIcons) {
        if (Engine::UiImage* icon = handle.Get()) {
            icon->GetGameObject().SetActive(btn.UseTitleIcon());
            if (btn.ConfigTitleIconSprite().IsValid()) {
                icon->SetSprite(btn.ConfigTitleIconSprite());
            }
        }
    }
    for (const auto& handle : m_titleIconOutlines) {
        if (Engine::UiImage* outline = handle.Get()) {
            outline->GetGameObject().SetActive(useOutline);
            if (btn.ConfigTitleIconOutlineSprite().IsValid()) {
                outline->SetSprite(btn.ConfigTitleIconOutlineSprite());
            }
        }
    }
    SetAllActive(m_counterParentArray, btn.UseCounterText());
    if (!btn.ConfigCounterString().empty()) {
        SetCounterText(btn.ConfigCounterString());
    }
    // These two lines set visibility alone; the movement and the blinking come from the Start
    // methods.
    SetComponentObjectActive(m_scrollShineImage, btn.hasScrollShine);
    SetComponentObjectActive(m_blinkShineImage, btn.hasBlinkShine);
    SetActiveAdContainers(btn.AdButton());
}

// The search starts at the parent, so a skin at the root of the hierarchy ends in the same error
// branch as one with no button above it, and its aspect is left unchanged.
void PushButtonSkin::UpdateFromPushButtonParent() {
    Engine::Log::Info("PUSHBTN SKIN : UpdateFromPushButtonParent on " + ParentName());
    const Engine::GameObject* parent = GetGameObject().GetParent();
    const PushButton* button =
        parent != nullptr ? parent->FindInParents<PushButton>(true) : nullptr;
    if (button == nullptr) {
        Engine::Log::Error("PushBtn Missing");
        return;
    }
    UpdateAspect(*button);
}

// ---- Authoring conveniences ----

bool PushButtonSkin::IsBlackVeilActive() const {
    const Engine::GameObject* veil = First(m_blackVeilGOArray);
    return veil != nullptr && veil->IsActiveSelf();
}

void PushButtonSkin::ToggleBlackVeil() {
    // The veil's present state is passed as the interactable flag, which flips it: a visible veil
    // gives true, and true hides the veil objects.
    UpdateBlackVeil(IsBlackVeilActive());
}

void PushButtonSkin::ToggleNotification() {
    if (Engine::GameObject* badge = m_notificationParent.Get()) {
        badge->SetActive(!badge->IsActiveSelf());
    }
}

void PushButtonSkin::ToggleSelector() {
    if (Engine::GameObject* selector = m_selectorObject.Get()) {
        selector->SetActive(!selector->IsActiveSelf());
    }
}

// The first tick decides for the whole group, so ticks in mixed states end up alike: on and off
// become off and off. If the first is missing, the others are switched on.
void PushButtonSkin::ToggleEquippedTick() {
    const Engine::GameObject* first = First(m_equippedTickGOArray);
    SetEquipped(first == nullptr || !first->IsActiveSelf());
}

// Flips each outline by its own state, so a mixed set stays mixed. This switches the image
// component and leaves its object active.
void PushButtonSkin::ToggleOutlines() {
    for (const auto& handle : m_outlines) {
        if (Engine::UiImage* outline = handle.Get()) {
            outline->SetEnabled(!outline->IsEnabled());
        }
    }
}

void PushButtonSkin::TogglePressablePos() {
    if (Engine::RectTransform* part = m_pressableMovingPartRectTfm.Get()) {
        // The exact comparison works for a position that was set from this same value. Anything
        // else counts as down: with up at 10 and down at 0, a part at 10 goes to 0, while one
        // stopped at 4 goes to 10.
        const bool isUp = part->GetAnchoredPosition().y == m_pressablePartYPosesUpDown.x;
        ResetPressableMovingPart(!isUp);
    }
}

void PushButtonSkin::ToggleReviewModeTxt() {
    if (Engine::Label* text = reviewModeText.Get()) {
        text->GetGameObject().SetActive(!text->GetGameObject().IsActiveSelf());
    }
}

} // namespace Tovel::UI
