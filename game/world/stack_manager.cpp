/*
 * Keeps the models on the character's back in step with what the inventory holds. Start waits for
 * the game data, then Init runs a routine that waits for the level and the character, makes one
 * anchor per stackable currency and connects the events. From then on an inventory change goes to
 * OnCurrencyChanged, which switches just the models between the old and the new count, while a
 * world change recounts the piles through PrepareStack. The maps share the currency name as key:
 * m_stackSizes remembers how many models are on, and m_stackOrder decides where each anchor
 * stands.
 */
#include "game/world/stack_manager.h"

#include "engine/core/engine.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/app/application_manager.h"
#include "game/app/game_manager.h"
#include "game/data/currency_asset.h"
#include "game/data/game_datas.h"
#include "game/economy/inventory.h"
#include "game/prefabs/currency_model_prefab.h"

#include <algorithm>

namespace Tovel {

namespace {

// Slots of a pile: a negative authored size makes none.
std::int64_t SlotCount(std::int32_t maxStackSize) {
    return std::max<std::int32_t>(maxStackSize, 0);
}

// The minimum is taken in 64 bits before narrowing, so a huge amount can't overflow: with 20
// slots, 5,000,000,000 units give 20 and 7 units give 7.
std::int32_t ShownFor(std::int32_t maxStackSize, std::uint64_t amount) {
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(SlotCount(maxStackSize)), amount));
}

} // namespace

void StackManager::Start() {
    m_originalScale = GetTransform().GetLocalScale().x;
    // The callback holds a handle instead of this, so it does nothing if the component is gone by
    // the time the data is ready.
    GameDatas::RegisterOnInitializedCallback([self = Engine::Handle<StackManager>(this)] {
        if (StackManager* stack = self.Get()) {
            stack->Init();
        }
    });
}

void StackManager::Init() {
    // A second call while the routine is still waiting must not start another, which would connect
    // the events twice.
    if (!m_initRoutine) {
        m_initRoutine = StartRoutine(InitRoutine());
    }
}

bool StackManager::UsesPiles() const {
    return characterIsPlayer && ApplicationManager::config().idleArcade.useStackingForPlayer;
}

Engine::Routine StackManager::InitRoutine() {
    co_await Engine::WaitUntil{[this] {
        const Character* owner = character.Get();
        return GameManager::levelLoaded && owner != nullptr && owner->isInitialized();
    }};
    Character& owner = *character.Get();
    characterIsPlayer = dynamic_cast<PlayerCharacter*>(&owner) != nullptr;
    if (UsesPiles()) {
        m_connections += GameManager::onWorldChange.Connect([this] { ResetStacks(); });
        m_connections += GameDatas::onStackingVisibilityUpdated.Connect(
            [this] { OnStackingVisibilityOptionChanged(); });
        // Only the yaw is copied, so the piles start upright even if the character is tilted.
        const float yaw = owner.GetTransform().GetRotation().EulerAngles().y;
        for (const auto& asset : ApplicationManager::assets().secondaryCurrencyAssetList) {
            if (!asset->stackable || m_stackTransforms.contains(asset->name)) {
                continue;
            }
            m_stacks[asset->name];
            // This entry marks the currency as tracked: OnCurrencyChanged ignores types without
            // one.
            m_stackSizes[asset->name] = 0;
            Engine::GameObject& anchor = GetGameObject().CreateChild(asset->name + " stack");
            anchor.GetTransform().SetLocalPosition(Engine::Vector3::Zero());
            anchor.GetTransform().SetRotation(Engine::Quaternion::Euler(0.0f, yaw, 0.0f));
            // PrepareStack looks the anchor up here and gives up without it, so it has to be
            // stored first.
            m_stackTransforms[asset->name] = anchor;
            PrepareStack(asset->name);
        }
        if (Inventory* inventory = owner.inventory()) {
            m_inventoryChange = inventory->onCurrencyChange.Connect(
                [this](const std::string& type, std::uint64_t value) {
                    OnCurrencyChanged(type, value);
                });
        }
        OrganizeStacks();
    }
    OnStackingVisibilityOptionChanged();
    m_initRoutine = {};
}

std::uint64_t StackManager::HeldAmount(const std::string& currency) const {
    const Character* owner = character.Get();
    Inventory* inventory = owner != nullptr ? owner->inventory() : nullptr;
    return inventory != nullptr ? inventory->GetCurrency(currency) : 0;
}

void StackManager::SetModelActive(const std::string& currency, std::int64_t index, bool active) {
    const auto& models = m_stacks[currency];
    if (index >= 0 && static_cast<std::size_t>(index) < models.size()) {
        if (Engine::GameObject* model = models[static_cast<std::size_t>(index)].Get()) {
            model->SetActive(active);
        }
    }
}

// A currency already listed keeps its place, so topping up a pile doesn't move it; one that ran
// out comes back at the end.
void StackManager::AddToOrder(const std::string& currency) {
    if (std::find(m_stackOrder.begin(), m_stackOrder.end(), currency) == m_stackOrder.end()) {
        m_stackOrder.push_back(currency);
    }
}

void StackManager::RemoveFromOrder(const std::string& currency) {
    std::erase(m_stackOrder, currency);
}

void StackManager::PrepareStack(const std::string& currency) {
    const auto anchorIt = m_stackTransforms.find(currency);
    const CurrencyAsset* asset = ApplicationManager::assets().GetCurrencyAsset(currency);
    if (anchorIt == m_stackTransforms.end() || asset == nullptr) {
        return;
    }
    Engine::GameObject* anchor = anchorIt->second.Get();
    auto& models = m_stacks[currency];
    // Handles of destroyed models go first, so the size below counts live ones and the loop makes
    // up the shortfall.
    std::erase_if(models, [](const Engine::Handle<Engine::GameObject>& m) { return !m; });
    const std::uint64_t amount = HeldAmount(currency);
    const Engine::Template modelTemplate = Prefabs::CurrencyModelTemplate(*asset);
    for (std::int64_t i = 0; i < SlotCount(m_maxStackSize); ++i) {
        if (anchor != nullptr && models.size() < static_cast<std::size_t>(i + 1)) {
            Engine::GameObject& model = GetEngine().Instantiate(modelTemplate, anchor);
            model.GetTransform().SetLocalPosition({0.0f, m_yOffset * static_cast<float>(i), 0.0f});
            models.emplace_back(model);
        }
        // Slot i stands for unit i + 1: with 2 units held, slots 0 and 1 are on and slot 2 is off.
        SetModelActive(currency, i, amount >= static_cast<std::uint64_t>(i + 1));
    }
    m_stackSizes[currency] = ShownFor(m_maxStackSize, amount);
    if (amount > 0) {
        AddToOrder(currency);
    } else {
        RemoveFromOrder(currency);
    }
}

void StackManager::OrganizeStacks() {
    for (std::size_t i = 0; i < m_stackOrder.size(); ++i) {
        const auto anchor = m_stackTransforms.find(m_stackOrder[i]);
        if (anchor == m_stackTransforms.end() || !anchor->second) {
            continue;
        }
        float x = 0.0f;
        if (i % 3 == 1) {
            x = m_xOffset;
        } else if (i % 3 == 2) {
            x = -m_xOffset;
        }
        anchor->second->GetTransform().SetLocalPosition(
            {x, 0.0f, -m_xOffset * static_cast<float>(i / 3)});
    }
}

// Works from the stored count to the new one. With 20 slots and 18 shown, a rise to 25 switches on
// slots 18 and 19; a fall from 25 to 5 then switches off 19 down to 5.
void StackManager::OnCurrencyChanged(const std::string& type, std::uint64_t newValue) {
    const auto shown = m_stackSizes.find(type);
    if (shown == m_stackSizes.end()) {
        return;
    }
    bool reorder = true;
    if (newValue > 0) {
        AddToOrder(type);
        // Places change only when a pile appears or empties, so a pile that already shows models
        // needs no new layout.
        reorder = shown->second == 0;
    } else {
        RemoveFromOrder(type);
    }
    const std::int64_t current = shown->second;
    const std::int32_t end = ShownFor(m_maxStackSize, newValue);
    if (static_cast<std::uint64_t>(current) < newValue) {
        for (std::int64_t i = current; i < end; ++i) {
            SetModelActive(type, i, true);
        }
    } else if (newValue < static_cast<std::uint64_t>(current)) {
        for (std::int64_t i = current - 1; i >= end; --i) {
            SetModelActive(type, i, false);
        }
    } else {
        return;
    }
    shown->second = end;
    if (reorder) {
        OrganizeStacks();
    }
}

// PrepareStack adds and removes entries of m_stackOrder, so the layout is done once after the last
// of them.
void StackManager::ResetStacks() {
    for (const auto& asset : ApplicationManager::assets().secondaryCurrencyAssetList) {
        if (asset->stackable) {
            PrepareStack(asset->name);
        }
    }
    OrganizeStacks();
}

void StackManager::OnStackingVisibilityOptionChanged() {
    if (!UsesPiles() || !GameDatas::IsInitialized()) {
        return;
    }
    const bool visible = ApplicationManager::datas().isStackingVisible();
    // The anchors are switched, not the models, so each slot keeps its own state and counts can go
    // on changing while the piles are hidden.
    for (const auto& [name, anchor] : m_stackTransforms) {
        if (Engine::GameObject* object = anchor.Get()) {
            object->SetActive(visible);
        }
    }
}

void StackManager::Hide() {
    // A running grow or a Show still in its delay would otherwise fight this shrink over the same
    // scale.
    Engine::Tweens::KillByTarget(&GetTransform());
    Engine::TweenScale(GetTransform(), 0.0f, 0.5f);
}

void StackManager::Show() {
    Engine::Tweens::KillByTarget(&GetTransform());
    Engine::TweenScale(GetTransform(), m_originalScale, 0.5f).Delay(0.3f);
}

FollowingUtility StackManager::GetFollowingUtility(std::string_view currency) const {
    if (characterIsPlayer && !ApplicationManager::config().idleArcade.useStackingForPlayer) {
        if (const Character* owner = character.Get()) {
            return FollowingUtility(&owner->GetGameObject());
        }
    }
    const auto anchor = m_stackTransforms.find(currency);
    if (anchor != m_stackTransforms.end() && anchor->second) {
        return FollowingUtility(anchor->second.Get());
    }
    return FollowingUtility(&GetGameObject());
}

std::int32_t StackManager::ShownCount(std::string_view currency) const {
    const auto shown = m_stackSizes.find(currency);
    return shown != m_stackSizes.end() ? shown->second : 0;
}

Engine::GameObject* StackManager::StackAnchor(std::string_view currency) const {
    const auto anchor = m_stackTransforms.find(currency);
    return anchor != m_stackTransforms.end() ? anchor->second.Get() : nullptr;
}

// Models that are switched off are included, so the size can exceed ShownCount.
std::vector<Engine::GameObject*> StackManager::StackModels(std::string_view currency) const {
    std::vector<Engine::GameObject*> models;
    if (const auto pile = m_stacks.find(currency); pile != m_stacks.end()) {
        for (const auto& model : pile->second) {
            if (Engine::GameObject* object = model.Get()) {
                models.push_back(object);
            }
        }
    }
    return models;
}

void StackManager::OnDestroy() {
    m_inventoryChange.Disconnect();
    m_connections.Clear();
    if (Engine::TweenSystem* tweens = Engine::TweenSystem::Current()) {
        tweens->KillByTarget(&GetTransform());
    }
}

} // namespace Tovel
