/*
 * Builds the overlay that stands on screen while an ad plays, and keeps it in step with the
 * presenter. The card holds no ad state of its own: Update calls Refresh, which copies the
 * presenter's current ad into the labels and buttons. Clicks go the other way, to the presenter,
 * and are followed by a Refresh. Only the panel under the root is switched off between ads, so the
 * card itself stays active to notice the next one.
 */
#include "game/ads/ad_card.h"

#include "engine/canvas/ui_image.h"
#include "engine/core/engine.h"
#include "game/ui/canvas_builder.h"

#include <algorithm>
#include <cmath>

namespace Tovel {

namespace {

// Over the loading screen too: an ad may play while a scene loads.
constexpr int AdCardSortingOrder = 1100;

constexpr Engine::Color kBackdrop{0.05f, 0.06f, 0.09f, 0.96f};
constexpr Engine::Color kCard{0.16f, 0.20f, 0.34f, 1.0f};
constexpr Engine::Color kAccent{0.98f, 0.80f, 0.25f, 1.0f};
constexpr Engine::Color kCloseColor{0.86f, 0.29f, 0.27f, 1.0f};
constexpr Engine::Color kSkipColor{0.36f, 0.40f, 0.52f, 1.0f};

// Makes the label empty; Refresh fills in its text. The offset is counted from the anchor: the
// title, at {0.5, 1} with {0, -40}, hangs 40 units below the middle of the top edge.
Engine::Label& AddCardLabel(Engine::GameObject& box, std::string name, Engine::Vector2 anchor,
                            Engine::Vector2 offset, Engine::Vector2 size, float fontSize,
                            Engine::Color color) {
    Engine::GameObject& element =
        UI::CreateAnchoredElement(box, std::move(name), anchor, offset, size).GetGameObject();
    return UI::AddLabel(element, {}, fontSize, color);
}

// The button is a tinted, sliced round sprite with a text child stretched over it. Its image has
// to be a raycast target, or touches would pass it by and reach the panel.
Engine::Button& AddCardButton(Engine::GameObject& box, std::string name, Engine::Vector2 anchor,
                              Engine::Vector2 offset, Engine::Vector2 size, std::string text,
                              Engine::Color color, const Engine::Sprite& round) {
    Engine::GameObject& element =
        UI::CreateAnchoredElement(box, std::move(name), anchor, offset, size).GetGameObject();
    Engine::UiImage& image = UI::AddColorImage(element, color);
    image.SetSprite(round);
    image.SetType(Engine::ImageType::Sliced);
    image.SetRaycastTarget(true);
    UI::AddLabel(UI::CreateStretchedElement(element, "Text"), std::move(text), 36.0f,
                 Engine::Color::White())
        .SetBold(true);
    return element.AddComponent<Engine::Button>();
}

void SetShown(const Engine::Handle<Engine::Button>& button, bool shown) {
    if (Engine::Button* live = button.Get()) {
        live->GetGameObject().SetActive(shown);
    }
}

// Reads the button's own flag, which says nothing about whether the panel above it is hidden.
bool IsShown(const Engine::Handle<Engine::Button>& button) {
    const Engine::Button* live = button.Get();
    return live != nullptr && live->GetGameObject().IsActiveSelf();
}

// Returns a reference, so a label that is gone needs an empty string that outlives the call.
const std::string& TextOf(const Engine::Handle<Engine::Label>& label) {
    static const std::string none;
    const Engine::Label* live = label.Get();
    return live != nullptr ? live->GetText() : none;
}

void SetText(const Engine::Handle<Engine::Label>& label, std::string text) {
    if (Engine::Label* live = label.Get()) {
        live->SetText(std::move(text));
    }
}

// The text for a rewarded video follows canSkip alone, so it changes in the same Refresh that
// brings up the skip button.
std::string Hint(const AdOnScreen& ad) {
    if (ad.kind == AdKind::Interstitial) {
        return "The game goes on after the ad";
    }
    return ad.canSkip ? "Close it for your reward, skip it for none"
                      : "Watch to the end for your reward";
}

} // namespace

// Builds the tree from the root down: panel, box, then labels and buttons. The agent and presenter
// are stored before the Refresh at the end, which sets the first state and hides the panel if no
// ad is on.
AdCard& AdCard::Create(Engine::Scene& scene, Engine::Component& agent, IAdPresenter& presenter) {
    Engine::GameObject& root = scene.CreateGameObject("AdCard");
    UI::MakeOverlayCanvas(root, AdCardSortingOrder);
    UI::AddScreenShapeScale(root);
    Engine::KeepAcrossScenes(root);
    AdCard& card = root.AddComponent<AdCard>();
    card.m_agent = &agent;
    card.m_presenter = &presenter;

    Engine::GameObject& panel = UI::CreateStretchedElement(root, "Panel");
    // Swallows every touch: nothing under the card reacts while the ad plays.
    UI::AddColorImage(panel, kBackdrop).SetRaycastTarget(true);
    card.m_panel = &panel;
    Engine::GameObject& box = UI::CreateCentredElement(panel, "Card", {560.0f, 640.0f});
    const Engine::Sprite round = UI::RegisterRoundSprite(scene.GetEngine());
    Engine::UiImage& boxImage = UI::AddColorImage(box, kCard);
    boxImage.SetSprite(round);
    boxImage.SetType(Engine::ImageType::Sliced);
    // Touches on the box fall through to the panel behind it, which swallows them.
    boxImage.SetRaycastTarget(false);

    card.m_title = &AddCardLabel(box, "Title", {0.5f, 1.0f}, {0.0f, -40.0f}, {520.0f, 60.0f}, 40.0f,
                                 Engine::Color::White());
    card.m_title->SetBold(true);
    card.m_countdown = &AddCardLabel(box, "Countdown", {0.5f, 0.5f}, {0.0f, 0.0f}, {520.0f, 200.0f},
                                     120.0f, kAccent);
    card.m_countdown->SetBold(true);
    card.m_hint = &AddCardLabel(box, "Hint", {0.5f, 0.5f}, {0.0f, -130.0f}, {520.0f, 48.0f}, 24.0f,
                                Engine::Color::White());
    card.m_placement = &AddCardLabel(box, "Placement", {0.5f, 0.0f}, {0.0f, 32.0f}, {520.0f, 64.0f},
                                     20.0f, {0.8f, 0.82f, 0.9f, 1.0f});

    // The click handlers capture this handle instead of the card's address, so a click that comes
    // after the card is destroyed does nothing.
    const Engine::Handle<AdCard> handle(card);
    Engine::Button& close = AddCardButton(box, "CloseButton", {1.0f, 1.0f}, {-16.0f, -16.0f},
                                          {72.0f, 72.0f}, "X", kCloseColor, round);
    card.m_closeClick = close.onClick.Connect([handle] {
        if (AdCard* live = handle.Get()) {
            live->OnClickClose();
        }
    });
    card.m_closeButton = &close;
    // Between the hint and the placement line.
    Engine::Button& skip = AddCardButton(box, "SkipButton", {0.5f, 0.0f}, {0.0f, 100.0f},
                                         {240.0f, 64.0f}, "SKIP", kSkipColor, round);
    card.m_skipClick = skip.onClick.Connect([handle] {
        if (AdCard* live = handle.Get()) {
            live->OnClickSkip();
        }
    });
    card.m_skipButton = &skip;
    card.Refresh();
    return card;
}

void AdCard::Update() {
    Refresh();
}

// With no presenter or no ad, this hides the panel and stops there; the texts and button flags
// keep their last values until the next ad overwrites them.
void AdCard::Refresh() {
    const IAdPresenter* presenter = Presenter();
    const std::optional<AdOnScreen> ad =
        presenter != nullptr ? presenter->adOnScreen() : std::nullopt;
    Engine::GameObject* panel = m_panel.Get();
    if (panel == nullptr) {
        return;
    }
    panel->SetActive(ad.has_value());
    if (!ad) {
        return;
    }
    SetText(m_title, ad->kind == AdKind::Rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT");
    SetText(m_hint, Hint(*ad));
    SetText(m_placement, ad->placementText);
    // Rounding up keeps the count from reaching 0 early: 4.2 seconds left shows 5, 0.3 shows 1,
    // and zero or less shows 0. An ad without a time left shows no number.
    SetText(m_countdown,
            ad->secondsLeft
                ? std::to_string(std::lround(std::ceil(std::max(*ad->secondsLeft, 0.0))))
                : std::string());
    SetShown(m_closeButton, ad->canClose);
    SetShown(m_skipButton, ad->canSkip);
}

void AdCard::OnClickClose() {
    if (IAdPresenter* presenter = Presenter()) {
        presenter->CloseAd();
    }
    // Shows the outcome of the click at once instead of at the next Update.
    Refresh();
}

void AdCard::OnClickSkip() {
    if (IAdPresenter* presenter = Presenter()) {
        presenter->SkipAd();
    }
    Refresh();
}

bool AdCard::isShown() const {
    const Engine::GameObject* panel = m_panel.Get();
    return panel != nullptr && panel->IsActiveSelf();
}

// The panel is checked as well because Refresh leaves the button's flag untouched when the ad
// ends, so the flag alone could still say shown.
bool AdCard::isCloseButtonShown() const {
    return isShown() && IsShown(m_closeButton);
}

bool AdCard::isSkipButtonShown() const {
    return isShown() && IsShown(m_skipButton);
}

// Reads the label itself, so after an ad has ended this still gives the last number shown.
const std::string& AdCard::countdownText() const {
    return TextOf(m_countdown);
}

const std::string& AdCard::placementText() const {
    return TextOf(m_placement);
}

} // namespace Tovel
