/*
 * Connects interaction spots in the world to the interaction popup and carries out what the player
 * confirms there. Each spot builds and owns one event in Init, which runs through the game data
 * callback; until then entering its trigger does nothing. Entering raises a static event and shows
 * the popup with the spot's event, and leaving raises another and closes it. The popup works with
 * an event it does not own, so a spot makes it forget that event before being destroyed. Confirmed
 * actions mostly leave through static events, to which a world spot also listens for its own
 * travel.
 */
#include "game/world/interact_behaviour.h"

#include "game/app/a_scene_manager.h"
#include "game/app/application_manager.h"
#include "game/app/game_manager.h"
#include "game/data/currency_asset.h"
#include "game/data/game_assets.h"
#include "game/data/game_datas.h"
#include "game/screens/collection_panel.h"
#include "game/screens/interact_popup.h"
#include "game/ui/a_ui_manager.h"
#include "game/world/buy_all_display.h"

namespace Tovel {

void CollectibleInteractEvent::InteractBehaviour() {
    // The grant goes out before onPicked, which hides the spot.
    onCollectibleInteract.Raise(collectible);
    if (onPicked) {
        onPicked();
    }
}

void CollectionInteractEvent::InteractBehaviour() {
    if (UI::AUIManager* ui = AInteractBehaviour::UIManager()) {
        // The interaction popup makes way for the panel; onCollectionClosed can bring it back
        // later.
        ui->CloseActivePopup(true);
        if (CollectionPanel* panel =
                ui->OpenPanel<CollectionPanel>(0.0f, false, true, false, false, true)) {
            panel->Init(m_unlockableContentInfoArray);
            // The callback is copied into the closure, so closing the panel does not depend on
            // this event still existing.
            panel->AddCloseAnimationFinishedAction([reopen = onCollectionClosed] {
                if (reopen) {
                    reopen();
                }
            });
        }
    }
    // Raised even when there is no UI or the panel did not open.
    onCollectionInteract.Raise(m_unlockableContentInfoArray);
}

void TaskSpeedInteractEvent::InteractBehaviour() {
    const float seconds = static_cast<float>(ApplicationManager::config().idleArcade.buffBaseTime);
    // A fresh buff has all its time left, so the remaining and total durations are the same.
    onTaskSpeedInteract.Raise(BuffRequest{BuffType::Task, seconds, seconds, false});
}

UI::AUIManager* AInteractBehaviour::UIManager() {
    ASceneManager* scene = ApplicationManager::currentSceneManager();
    return scene != nullptr ? scene->UI() : nullptr;
}

void AInteractBehaviour::Awake() {
    // The data may become ready after this spot is gone, so the callback holds a handle and checks
    // it instead of capturing this.
    GameDatas::RegisterOnInitializedCallback([self = Engine::Handle<AInteractBehaviour>(this)] {
        if (AInteractBehaviour* behaviour = self.Get()) {
            behaviour->Init();
        }
    });
    if (PlayerTrigger* trigger = m_interactPlayerTrigger.Get()) {
        // The lambdas call virtual methods, so a subclass's override of enter or exit is the one
        // that runs. They capture this and are disconnected in OnDestroy.
        m_triggerConnections += trigger->onTriggerEnter.Connect([this] { OnInteractTriggered(); });
        m_triggerConnections += trigger->onTriggerExit.Connect([this] { OnInteractExitTrigger(); });
    }
}

void AInteractBehaviour::OnDestroy() {
    m_triggerConnections.Clear();
    if (m_interactEvent == nullptr) {
        return;
    }
    if (UI::AUIManager* ui = UIManager()) {
        if (InteractPopup* popup = ui->GetPopup<InteractPopup>()) {
            // Must happen while m_interactEvent is alive: the event is freed with this spot, and
            // the popup would be left with a dangling reference.
            popup->Forget(*m_interactEvent);
        }
    }
}

void AInteractBehaviour::OnInteractTriggered() {
    // Entered before the game data were ready: there is nothing to offer yet.
    if (m_interactEvent == nullptr) {
        return;
    }
    // Listeners hear of the event before the popup changes, here and on exit.
    onInteractEventTriggered.Raise(*m_interactEvent);
    ShowInteractPopup(*m_interactEvent);
}

void AInteractBehaviour::OnInteractExitTrigger() {
    if (m_interactEvent == nullptr) {
        return;
    }
    onInteractEventTriggerExit.Raise(*m_interactEvent);
    HideInteractPopup(*m_interactEvent);
}

void AInteractBehaviour::ShowInteractPopup(IInteractEvent& interactEvent) {
    UI::AUIManager* ui = UIManager();
    if (ui == nullptr) {
        return;
    }
    InteractPopup* popup = ui->GetPopup<InteractPopup>();
    // If the popup is already open and on top, as when stepping straight from one spot to another,
    // its content is swapped without closing and reopening it. In any other case the active popup,
    // whatever it is, is closed first.
    if (popup != nullptr && popup->GetGameObject().IsActiveSelf() && ui->activePopup() == popup) {
        popup->Refresh(interactEvent);
        return;
    }
    ui->CloseActivePopup(true);
    if (InteractPopup* opened = ui->OpenPopup<InteractPopup>(0.0f, false)) {
        opened->Init(interactEvent);
    }
}

void AInteractBehaviour::HideInteractPopup(IInteractEvent&) {
    if (UI::AUIManager* ui = UIManager()) {
        ui->ClosePopup<InteractPopup>(0.0f, false);
    }
}

// Covers the static events of this class and of the concrete interact events; a new static event
// needs its own line here.
void AInteractBehaviour::ResetClassState() {
    onInteractEventTriggered.Clear();
    onInteractEventTriggerExit.Clear();
    CollectibleInteractEvent::onCollectibleInteract.Clear();
    CollectionInteractEvent::onCollectionInteract.Clear();
    TaskSpeedInteractEvent::onTaskSpeedInteract.Clear();
    WorldSwapInteractEvent::onWorldSwap.Clear();
}

void CollectibleInteractBehavior::Init() {
    auto event = std::make_unique<CollectibleInteractEvent>(sprite, m_outlineSprite, collectible);
    // Set through the concrete type before the move, since m_interactEvent is a base pointer
    // without onPicked. The spot is hidden and not destroyed, because it owns the event whose
    // callback is running at that moment.
    event->onPicked = [self = Engine::Handle<CollectibleInteractBehavior>(this)] {
        if (CollectibleInteractBehavior* spot = self.Get()) {
            spot->GetGameObject().SetActive(false);
        }
    };
    m_interactEvent = std::move(event);
}

void OncePerStayInteractBehaviour::OnInteractTriggered() {
    if (m_triggered) {
        return;
    }
    // Set before the base call and even if the event is not ready yet. The sequence enter, enter,
    // exit, exit thus passes on one enter and one exit.
    m_triggered = true;
    AInteractBehaviour::OnInteractTriggered();
}

void OncePerStayInteractBehaviour::OnInteractExitTrigger() {
    if (!m_triggered) {
        return;
    }
    m_triggered = false;
    AInteractBehaviour::OnInteractExitTrigger();
}

void CollectionInteractBehaviour::Init() {
    // Works on a copy, so the spot's own list stays empty and keeps meaning every type. Types
    // without info in the registry are left out.
    std::vector<const UnlockableContentInfo*> contents = m_unlockableContentInfoArray;
    if (contents.empty()) {
        for (const auto& type : kUnlockableContentTypeNames) {
            if (const UnlockableContentInfo* info =
                    ApplicationManager::assets().GetUnlockableContentInfo(type.value)) {
                contents.push_back(info);
            }
        }
    }
    auto event = std::make_unique<CollectionInteractEvent>(
        sprite, m_outlineSprite, GetTransform().GetPosition(), std::move(contents));
    // The spot may be gone by then (the world changed): then there is nothing to reopen.
    event->onCollectionClosed = [self = Engine::Handle<CollectionInteractBehaviour>(this)] {
        CollectionInteractBehaviour* spot = self.Get();
        // Uses the event the spot holds now, not the one that opened the panel, since another Init
        // would have replaced it.
        if (spot != nullptr && spot->m_interactEvent != nullptr) {
            ShowInteractPopup(*spot->m_interactEvent);
        }
    };
    m_interactEvent = std::move(event);
}

void TaskSpeedInteractBehaviour::Init() {
    m_interactEvent = std::make_unique<TaskSpeedInteractEvent>(sprite, m_outlineSprite);
}

void WorldInteractBehaviour::Awake() {
    AInteractBehaviour::Awake();
    // Kept in a list of its own, as the base class's connections are private to it.
    m_connections += WorldSwapInteractEvent::onWorldSwap.Connect([this] { SwapWorld(); });
    if (PlayerTrigger* trigger = m_priceDisplayPlayerTrigger.Get(); trigger && m_useBubblePool) {
        m_connections += trigger->onTriggerEnter.Connect([this] { ShowPriceDisplay(); });
        m_connections += trigger->onTriggerExit.Connect([this] { HidePriceDisplay(); });
    }
}

void WorldInteractBehaviour::OnDestroy() {
    // Cut off the swap and price callbacks before the base class tears down the popup side.
    m_connections.Clear();
    AInteractBehaviour::OnDestroy();
}

void WorldInteractBehaviour::Init() {
    m_interactEvent =
        std::make_unique<WorldSwapInteractEvent>(sprite, m_outlineSprite, m_targetWorldIndex);
    if (!m_useBubblePool) {
        return;
    }
    // A display assigned beforehand, or taken by an earlier Init, is kept, so the pool is asked at
    // most once while that display exists.
    if (m_priceDisplay.Get() == nullptr) {
        if (WorldSwapDisplayPool* pool = WorldSwapDisplayPool::Instance()) {
            m_priceDisplay = pool->GetElement(nullptr);
        }
    }
    if (BuyAllDisplay* display = m_priceDisplay.Get()) {
        display->Init(m_interactTransform.Get());
    }
}

void WorldInteractBehaviour::OnInteractTriggered() {
    // Unlike OncePerStayInteractBehaviour, a repeated enter is passed on; only exits are filtered.
    // Enter, enter, exit, exit gives two enters and one exit.
    m_triggered = true;
    AInteractBehaviour::OnInteractTriggered();
}

void WorldInteractBehaviour::OnInteractExitTrigger() {
    if (!m_triggered) {
        return;
    }
    AInteractBehaviour::OnInteractExitTrigger();
    m_triggered = false;
}

void WorldInteractBehaviour::ShowPriceDisplay() {
    BuyAllDisplay* display = m_priceDisplay.Get();
    if (display == nullptr || m_currency == nullptr) {
        return;
    }
    // The amount is the same constant that SwapWorld removes, 0, so the bubble and the charge
    // agree.
    display->Show(false).RefreshTextDisplay(Currency(m_currency->name, CurrencyAmountToTravel()),
                                            "");
}

void WorldInteractBehaviour::HidePriceDisplay() {
    if (BuyAllDisplay* display = m_priceDisplay.Get()) {
        display->Hide(false);
    }
}

void WorldInteractBehaviour::SwapWorld() {
    if (m_currency != nullptr) {
        // Runs before the travel and takes 0, so the balance stays as it was.
        ApplicationManager::RemoveCurrency(m_currency->name, CurrencyAmountToTravel(),
                                           FeedbackFlags::None);
    }
    if (GameManager* manager = GameManager::Instance()) {
        // The flag is inverted: a spot leading to the next world passes false, as the next-world
        // floor pad does, and other spots pass true.
        manager->GoToWorld(m_targetWorldIndex, !m_isInteractToNextWorld);
    }
}

} // namespace Tovel
