#pragma once

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/characters/character.h"
#include "game/economy/following_utility.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel {

// The goods the player carries, shown as piles of models on the back: one pile per stackable
// secondary currency, up to m_maxStackSize models high, placed in rows of three (centre, right,
// left) that run backwards in the order the goods were first picked up. The piles follow the
// character's inventory; models are made once per slot and only switched on and off afterwards.
//
// Only the player builds piles, and only when the configuration's useStackingForPlayer is on;
// for everyone else it is just the landing point of currency flying to the character.
class StackManager : public CharacterBehaviour {
public:
    bool characterIsPlayer = false;
    std::int32_t m_maxStackSize = 20;
    float m_yOffset = 0.3f;
    float m_xOffset = 0.3f;

    // Starts the init routine; registered at the first frame with the game data's initialised
    // callbacks.
    void Init();
    void OnCurrencyChanged(const std::string& type, std::uint64_t newValue);
    // On world change: every pile rebuilt from the inventory.
    void ResetStacks();
    void OnStackingVisibilityOptionChanged();
    // The collection screen shrinks the piles away while it is open.
    void Hide();
    void Show();
    // Where currency flying to this character lands: the character itself for the player
    // without stacking, else the currency's pile, else this object.
    FollowingUtility GetFollowingUtility(std::string_view currency) const;
    void PrepareStack(const std::string& currency);
    void OrganizeStacks();

    // ---- What the piles hold (tests, the bot) ----
    const std::vector<std::string>& stackOrder() const { return m_stackOrder; }
    // Models shown in the currency's pile; 0 without a pile.
    std::int32_t ShownCount(std::string_view currency) const;
    // The pile's anchor, or null without a pile.
    Engine::GameObject* StackAnchor(std::string_view currency) const;
    // The pile's models, bottom first; empty without a pile.
    std::vector<Engine::GameObject*> StackModels(std::string_view currency) const;
    float originalScale() const { return m_originalScale; }

    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine InitRoutine();
    bool UsesPiles() const;
    std::uint64_t HeldAmount(const std::string& currency) const;
    void SetModelActive(const std::string& currency, std::int64_t index, bool active);
    void AddToOrder(const std::string& currency);
    void RemoveFromOrder(const std::string& currency);

    std::map<std::string, std::vector<Engine::Handle<Engine::GameObject>>, std::less<>> m_stacks;
    std::map<std::string, std::int32_t, std::less<>> m_stackSizes;
    std::map<std::string, Engine::Handle<Engine::GameObject>, std::less<>> m_stackTransforms;
    std::vector<std::string> m_stackOrder;
    float m_originalScale = 1.0f;
    Engine::RoutineHandle m_initRoutine;
    Engine::Connection m_inventoryChange;
    Engine::ConnectionList m_connections;
};

} // namespace Tovel
