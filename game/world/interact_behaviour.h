#pragma once

#include "engine/canvas/image_geometry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/template.h"
#include "engine/math/vector.h"
#include "game/data/buff.h"
#include "game/world/player_trigger.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovel {

namespace UI {
class AUIManager;
}
class BuyAllDisplay;
class CurrencyAsset;
struct UnlockableContentInfo;

// What an interaction spot shows in the interaction popup and does once the player confirms.
class IInteractEvent {
public:
    virtual ~IInteractEvent() = default;

    virtual bool NeedsRewardedToInteract() const = 0;
    virtual bool AutoValidFreeRewarded() const = 0;
    // The analytics and ad placement name of the popup's button.
    virtual std::string GetInteractBtnEventName() const = 0;
    virtual Engine::Sprite GetSpriteIcon() const = 0;
    virtual Engine::Sprite GetSpriteIconOutline() const = 0;
    // The confirmed action.
    virtual void InteractBehaviour() = 0;
    virtual bool CloseOnInteract() const = 0;
    virtual bool IsClosable() const = 0;
    virtual bool UseCustomUI() const = 0;
    virtual bool UseInteractDefaultBtn() const = 0;
    virtual bool UseFreeRVSystem() const = 0;
    // The template of the custom panel; empty when there is none.
    virtual Engine::Template GetInteractCustomUI() const = 0;
};

// An event with its icon; the answers of a plain confirmation.
class ANormalInteractEvent : public IInteractEvent {
public:
    ANormalInteractEvent(Engine::Sprite icon, Engine::Sprite outline)
        : m_spriteIcon(icon), m_spriteOutline(outline) {}

    bool NeedsRewardedToInteract() const override { return false; }
    bool AutoValidFreeRewarded() const override { return false; }
    Engine::Sprite GetSpriteIcon() const override { return m_spriteIcon; }
    Engine::Sprite GetSpriteIconOutline() const override { return m_spriteOutline; }
    bool CloseOnInteract() const override { return true; }
    bool IsClosable() const override { return false; }
    bool UseCustomUI() const override { return false; }
    bool UseInteractDefaultBtn() const override { return true; }
    bool UseFreeRVSystem() const override { return true; }
    Engine::Template GetInteractCustomUI() const override { return {}; }

protected:
    Engine::Sprite m_spriteIcon;
    Engine::Sprite m_spriteOutline;
};

// An event confirmed with a rewarded video (the first one free).
class ARewardedInteractEvent : public ANormalInteractEvent {
public:
    using ANormalInteractEvent::ANormalInteractEvent;

    bool NeedsRewardedToInteract() const override { return true; }
    bool AutoValidFreeRewarded() const override { return true; }
};

// What a collectible grants when picked up.
struct HiddenCollectible {
    enum class Type : std::int32_t { Soft = 0, Loot = 1, Achievement = 2 };
    Type type = Type::Soft;
    std::uint64_t amount = 0;
};

class CollectibleInteractEvent final : public ANormalInteractEvent {
public:
    static inline Engine::Event<const HiddenCollectible&> onCollectibleInteract;

    CollectibleInteractEvent(Engine::Sprite icon, Engine::Sprite outline,
                             HiddenCollectible collectible)
        : ANormalInteractEvent(icon, outline), collectible(collectible) {}

    std::string GetInteractBtnEventName() const override { return "CollectibleInteractEvent"; }
    void InteractBehaviour() override;

    HiddenCollectible collectible;
    // Run once the collectible is taken; may be empty.
    std::function<void()> onPicked;
};

class CollectionInteractEvent final : public ANormalInteractEvent {
public:
    static inline Engine::Event<const std::vector<const UnlockableContentInfo*>&>
        onCollectionInteract;

    CollectionInteractEvent(Engine::Sprite icon, Engine::Sprite outline, Engine::Vector3 position,
                            std::vector<const UnlockableContentInfo*> contents)
        : ANormalInteractEvent(icon, outline), m_position(position),
          m_unlockableContentInfoArray(std::move(contents)) {}

    std::string GetInteractBtnEventName() const override {
        return "Normal_CollectionInteractEvent";
    }
    // Opens the collection panel; closing it brings the interaction popup back.
    void InteractBehaviour() override;

    Engine::Vector3 m_position;
    std::vector<const UnlockableContentInfo*> m_unlockableContentInfoArray;
    // Run once the collection has closed; may be empty.
    std::function<void()> onCollectionClosed;
};

// The buff request of a task-speed spot: AddBuff's arguments.
struct BuffRequest {
    BuffType type = BuffType::Task;
    float duration = 0.0f;
    float totalDuration = 0.0f;
    bool additive = false;
};

class TaskSpeedInteractEvent final : public ARewardedInteractEvent {
public:
    static inline Engine::Event<const BuffRequest&> onTaskSpeedInteract;

    using ARewardedInteractEvent::ARewardedInteractEvent;

    std::string GetInteractBtnEventName() const override { return "RV_TaskSpeedInteractEvent"; }
    void InteractBehaviour() override;
};

class WorldSwapInteractEvent final : public ANormalInteractEvent {
public:
    static inline Engine::Event<> onWorldSwap;

    WorldSwapInteractEvent(Engine::Sprite icon, Engine::Sprite outline, std::int32_t targetWorld)
        : ANormalInteractEvent(icon, outline), m_targetWorldIndex(targetWorld) {}

    std::string GetInteractBtnEventName() const override {
        return "WorldSwap_InteractEvent_" + std::to_string(m_targetWorldIndex);
    }
    void InteractBehaviour() override { onWorldSwap.Raise(); }

    std::int32_t m_targetWorldIndex = 0;
};

// A spot that opens the interaction popup as soon as the player enters its zone and closes it
// when the player leaves. Its event is built by Init once the game data are ready.
class AInteractBehaviour : public Engine::Component {
public:
    static inline Engine::Event<IInteractEvent&> onInteractEventTriggered;
    static inline Engine::Event<IInteractEvent&> onInteractEventTriggerExit;

    bool displayOnMinimap = true;
    Engine::Sprite sprite;
    Engine::Sprite m_outlineSprite;
    Engine::Handle<PlayerTrigger> m_interactPlayerTrigger;

    const Engine::Sprite& outline() const { return m_outlineSprite; }
    IInteractEvent* interactEvent() const { return m_interactEvent.get(); }
    static UI::AUIManager* UIManager();

    void Awake() override;
    void OnDestroy() override;
    virtual void Init() = 0;
    virtual void OnInteractTriggered();
    virtual void OnInteractExitTrigger();

    static void ShowInteractPopup(IInteractEvent& interactEvent);
    static void HideInteractPopup(IInteractEvent& interactEvent);

    static void ResetClassState();

protected:
    std::unique_ptr<IInteractEvent> m_interactEvent;

private:
    Engine::ConnectionList m_triggerConnections;
};

// Taken once per visit of the world: picked up, it is gone until the world is loaded again.
class CollectibleInteractBehavior final : public AInteractBehaviour {
public:
    HiddenCollectible collectible;

    void Init() override;
};

// Enter and exit act once per stay.
class OncePerStayInteractBehaviour : public AInteractBehaviour {
public:
    void OnInteractTriggered() override;
    void OnInteractExitTrigger() override;

protected:
    bool m_triggered = false;
};

class CollectionInteractBehaviour final : public OncePerStayInteractBehaviour {
public:
    // Empty: every content type of the registry.
    std::vector<const UnlockableContentInfo*> m_unlockableContentInfoArray;

    void Init() override;
};

class TaskSpeedInteractBehaviour final : public OncePerStayInteractBehaviour {
public:
    void Init() override;
};

// A spot that sends the player, free of charge, to a fixed world once confirmed, with a price
// bubble over it while the player is near.
class WorldInteractBehaviour final : public AInteractBehaviour {
public:
    std::int32_t m_targetWorldIndex = 0;
    std::uint64_t m_softAmountToTravel = 0;
    bool m_isInteractToNextWorld = true;
    const CurrencyAsset* m_currency = nullptr;
    Engine::Handle<Engine::GameObject> m_interactTransform;
    bool m_useBubblePool = false;
    Engine::Handle<PlayerTrigger> m_priceDisplayPlayerTrigger;
    Engine::Handle<BuyAllDisplay> m_priceDisplay;

    static constexpr std::uint64_t CurrencyAmountToTravel() { return 0; }

    void Awake() override;
    void OnDestroy() override;
    void Init() override;
    void OnInteractTriggered() override;
    void OnInteractExitTrigger() override;
    void ShowPriceDisplay();
    void HidePriceDisplay();
    void SwapWorld();

private:
    bool m_triggered = false;
    Engine::ConnectionList m_connections;
};

} // namespace Tovel
