#include "game/ads/ad_card.h"

#include "engine/canvas/ui_image.h"
#include "engine/core/engine.h"
#include "game/ads/mediation_ad_agent.h"
#include "game/ui/canvas_builder.h"

#include <cmath>

namespace Tovel {

namespace {

// Over the loading screen too: an ad may play while a scene loads.
constexpr int AdCardSortingOrder = 1100;

constexpr Engine::Color kBackdrop{0.05f, 0.06f, 0.09f, 0.96f};
constexpr Engine::Color kCard{0.16f, 0.20f, 0.34f, 1.0f};
constexpr Engine::Color kAccent{0.98f, 0.80f, 0.25f, 1.0f};
constexpr Engine::Color kCloseColor{0.86f, 0.29f, 0.27f, 1.0f};

} // namespace

AdCard& AdCard::Create(Engine::Scene& scene, MediationAdAgent& agent) {
    Engine::GameObject& root = scene.CreateGameObject("AdCard");
    UI::MakeOverlayCanvas(root, AdCardSortingOrder);
    UI::AddScreenShapeScale(root);
    Engine::KeepAcrossScenes(root);
    AdCard& card = root.AddComponent<AdCard>();
    card.m_agent = &agent;

    Engine::GameObject& panel = UI::CreateStretchedElement(root, "Panel");
    // Swallows every touch: nothing under the card reacts while the ad plays.
    UI::AddColorImage(panel, kBackdrop).SetRaycastTarget(true);
    card.m_panel = &panel;
    Engine::GameObject& box = UI::CreateCentredElement(panel, "Card", {560.0f, 640.0f});
    const Engine::Sprite round = UI::RegisterRoundSprite(scene.GetEngine());
    Engine::UiImage& boxImage = UI::AddColorImage(box, kCard);
    boxImage.SetSprite(round);
    boxImage.SetType(Engine::ImageType::Sliced);
    boxImage.SetRaycastTarget(false);

    Engine::GameObject& title =
        UI::CreateAnchoredElement(box, "Title", {0.5f, 1.0f}, {0.0f, -40.0f}, {520.0f, 60.0f})
            .GetGameObject();
    card.m_title = &UI::AddLabel(title, {}, 40.0f, Engine::Color::White());
    card.m_title->SetBold(true);
    Engine::GameObject& countdown =
        UI::CreateAnchoredElement(box, "Countdown", {0.5f, 0.5f}, {0.0f, 0.0f}, {520.0f, 200.0f})
            .GetGameObject();
    card.m_countdown = &UI::AddLabel(countdown, {}, 120.0f, kAccent);
    card.m_countdown->SetBold(true);
    Engine::GameObject& hint =
        UI::CreateAnchoredElement(box, "Hint", {0.5f, 0.5f}, {0.0f, -130.0f}, {520.0f, 48.0f})
            .GetGameObject();
    card.m_hint = &UI::AddLabel(hint, {}, 24.0f, Engine::Color::White());
    Engine::GameObject& placement =
        UI::CreateAnchoredElement(box, "Placement", {0.5f, 0.0f}, {0.0f, 32.0f}, {520.0f, 64.0f})
            .GetGameObject();
    card.m_placement = &UI::AddLabel(placement, {}, 20.0f, Engine::Color{0.8f, 0.82f, 0.9f, 1.0f});

    Engine::GameObject& close = UI::CreateAnchoredElement(box, "CloseButton", {1.0f, 1.0f},
                                                          {-16.0f, -16.0f}, {72.0f, 72.0f})
                                    .GetGameObject();
    Engine::UiImage& closeImage = UI::AddColorImage(close, kCloseColor);
    closeImage.SetSprite(round);
    closeImage.SetRaycastTarget(true);
    UI::AddLabel(UI::CreateStretchedElement(close, "Text"), "X", 36.0f, Engine::Color::White())
        .SetBold(true);
    Engine::Button& button = close.AddComponent<Engine::Button>();
    card.m_closeClick = button.onClick.Connect([handle = Engine::Handle<AdCard>(card)] {
        if (AdCard* live = handle.Get()) {
            live->OnClickClose();
        }
    });
    card.m_closeButton = &button;
    card.Refresh();
    return card;
}

void AdCard::Update() {
    Refresh();
}

void AdCard::Refresh() {
    const MediationAdAgent* agent = m_agent.Get();
    const SimulatedAdNetwork::Showing* showing =
        agent != nullptr ? agent->network().showing() : nullptr;
    Engine::GameObject* panel = m_panel.Get();
    if (panel == nullptr) {
        return;
    }
    if (panel->IsActiveSelf() != (showing != nullptr)) {
        panel->SetActive(showing != nullptr);
    }
    if (showing == nullptr) {
        return;
    }
    const bool rewarded = showing->kind == AdKind::Rewarded;
    if (Engine::Label* title = m_title.Get()) {
        title->SetText(rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT");
    }
    if (Engine::Label* hint = m_hint.Get()) {
        hint->SetText(rewarded ? "Watch to the end for your reward"
                               : "The game goes on after the ad");
    }
    if (Engine::Label* placement = m_placement.Get()) {
        placement->SetText("Placement: " + showing->placement);
    }
    if (Engine::Label* countdown = m_countdown.Get()) {
        const long seconds = std::lround(std::ceil(std::max(showing->remaining, 0.0)));
        countdown->SetText(std::to_string(seconds));
    }
    if (Engine::Button* close = m_closeButton.Get()) {
        const bool canClose = showing->played >= CloseButtonDelay;
        if (close->GetGameObject().IsActiveSelf() != canClose) {
            close->GetGameObject().SetActive(canClose);
        }
    }
}

void AdCard::OnClickClose() {
    // Read afresh: the ad the button was shown for may have ended since.
    Refresh();
    MediationAdAgent* agent = m_agent.Get();
    if (!isCloseButtonShown() || agent == nullptr) {
        return;
    }
    agent->network().CloseEarly();
    Refresh();
}

bool AdCard::isShown() const {
    const Engine::GameObject* panel = m_panel.Get();
    return panel != nullptr && panel->IsActiveSelf();
}

bool AdCard::isCloseButtonShown() const {
    const Engine::Button* close = m_closeButton.Get();
    return isShown() && close != nullptr && close->GetGameObject().IsActiveSelf();
}

const std::string& AdCard::countdownText() const {
    static const std::string none;
    const Engine::Label* countdown = m_countdown.Get();
    return countdown != nullptr ? countdown->GetText() : none;
}

} // namespace Tovel
