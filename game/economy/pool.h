#pragma once

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "game/app/game_manager.h"
#include "game/data/game_datas.h"
#include "game/data/singleton.h"
#include "game/economy/currency.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tovel {

// What a pooled element hears when it leaves and enters the reserve.
class IPooledElement {
public:
    virtual ~IPooledElement() = default;
    virtual void OnElementWasTakenFromPool() = 0;
    virtual void OnElementWasPutInPool() = 0;
};

// Called with a piece's currency when the piece will not finish its flight: sent home before it
// arrived (travel to another world hides every piece at once) or never spawned because its pool
// ran dry. Whoever already took the goods for it pays what it carried here instead.
using Undelivered = std::function<void(const Currency&)>;

// Runs a piece's undelivered call at most once (it is cleared first).
inline void SettleUndelivered(Undelivered& onUndelivered, const Currency& currency) {
    if (onUndelivered) {
        const Undelivered settle = std::move(onUndelivered);
        onUndelivered = nullptr;
        settle(currency);
    }
}

// Gives a freshly spawned piece its undelivered call, or runs it at once when the pool gave no
// piece.
template <typename TElement>
void ArmOrSettle(TElement* piece, const Currency& currency, Undelivered onUndelivered) {
    if (piece != nullptr) {
        piece->SetOnUndelivered(std::move(onUndelivered));
    } else {
        SettleUndelivered(onUndelivered, currency);
    }
}

// A currency piece: it can pay what it carries before it arrives.
template <typename TElement>
concept SettlesInFlight = requires(TElement& element) {
    element.SettleInFlight();
};

// A reserve of deactivated copies of a template element, children of the pool, handed out and
// taken back. Each concrete pool is a scene singleton (TPool derives from Pool<TElement, TPool>).
// TElement is a component of the template's root that implements IPooledElement.
//
// The authored fields are read when the pool wakes: set them on a template or before the pool
// is added to an active object.
template <typename TElement, typename TPool>
class Pool : public Singleton<TPool> {
public:
    std::int32_t m_poolStartSize = 20;
    Engine::Template m_poolTemplate;
    bool m_autoResize = true;
    std::int32_t m_autoResizeAmount = 10;

    void Awake() override {
        Singleton<TPool>::Awake();
        if (!this->IsInstance()) {
            return;
        }
        IncreasePool(m_poolStartSize - static_cast<std::int32_t>(m_availableElements.size()));
        // Travel to another world sends every piece home at once, without its arrival callback.
        m_hideAll = GameManager::hideAllPooledElements.Connect([this] { HideAllElements(); });
        if constexpr (SettlesInFlight<TElement>) {
            // What the pieces in flight carry is credited before any save, so the file holds it.
            m_settle = GameDatas::onSaving.Connect([this] { SettleActiveElements(); });
        }
    }

    // The first reserve element, under the given parent (the pool without one), active. None
    // when the reserve is empty and may not grow.
    TElement* GetElement(Engine::GameObject* transformParent) {
        Prune(m_availableElements);
        if (m_availableElements.empty()) {
            if (!m_autoResize) {
                return nullptr;
            }
            IncreasePool(m_autoResizeAmount);
            if (m_availableElements.empty()) {
                return nullptr;
            }
        }
        TElement* element = m_availableElements.front().Get();
        m_availableElements.erase(m_availableElements.begin());
        element->OnElementWasTakenFromPool();
        Engine::GameObject& object = element->GetGameObject();
        object.SetParent(transformParent != nullptr ? transformParent : &this->GetGameObject(),
                         true);
        object.SetActive(true);
        m_activeElements.push_back(element);
        return element;
    }

    // Back into the reserve: deactivated, which stops its routines, so an element hidden in
    // flight never calls back (a currency piece settles through its undelivered call instead). An
    // element that is not handed out is left alone, so a second hide cannot put it in the reserve
    // twice (false then).
    bool HideElement(TElement* element) {
        if (element == nullptr) {
            return false;
        }
        const auto it = std::find(m_activeElements.begin(), m_activeElements.end(),
                                  Engine::Handle<TElement>(element));
        if (it == m_activeElements.end()) {
            return false;
        }
        m_activeElements.erase(it);
        element->OnElementWasPutInPool();
        Engine::GameObject& object = element->GetGameObject();
        object.SetParent(&this->GetGameObject(), true);
        object.SetActive(false);
        m_availableElements.push_back(element);
        return true;
    }

    void HideAllElements() {
        Prune(m_activeElements);
        while (!m_activeElements.empty()) {
            HideElement(m_activeElements.front().Get());
            Prune(m_activeElements);
        }
    }

    // Every piece in flight pays what it owes now and flies on without calling back.
    void SettleActiveElements() requires SettlesInFlight<TElement> {
        // A copy: a credit's listeners may hand out more pieces meanwhile.
        const std::vector<Engine::Handle<TElement>> flying = m_activeElements;
        for (const Engine::Handle<TElement>& element : flying) {
            if (TElement* piece = element.Get()) {
                piece->SettleInFlight();
            }
        }
    }

    // At least one copy more; a template whose root lacks the element is refused.
    void IncreasePool(std::int32_t quantity) {
        const std::int32_t count = std::max(1, quantity);
        for (std::int32_t i = 0; i < count; ++i) {
            Engine::GameObject& object =
                this->GetEngine().Instantiate(m_poolTemplate, &this->GetGameObject());
            TElement* element = object.GetComponent<TElement>();
            if (element == nullptr) {
                Engine::Log::Error(this->Describe() + ": the pool template '" +
                                   m_poolTemplate.GetName() + "' has no pooled element");
                Engine::Destroy(object);
                return;
            }
            element->OnElementWasPutInPool();
            object.SetActive(false);
            m_availableElements.push_back(element);
        }
    }

    std::size_t AvailableCount() const { return m_availableElements.size(); }
    std::size_t ActiveCount() const { return m_activeElements.size(); }

protected:
    Pool() = default;

private:
    // Elements handed out go under other parents and may die with them.
    static void Prune(std::vector<Engine::Handle<TElement>>& elements) {
        std::erase_if(elements, [](const Engine::Handle<TElement>& e) { return !e; });
    }

    std::vector<Engine::Handle<TElement>> m_availableElements;
    std::vector<Engine::Handle<TElement>> m_activeElements;
    Engine::Connection m_hideAll;
    Engine::Connection m_settle;
};

// How a piece ends its flight: back into its pool, or just deactivated when no pool handed it
// out (which also stops its routines).
template <typename TPool, typename TElement>
void ReturnToPool(TElement& element) {
    TPool* pool = TPool::Instance();
    if (pool == nullptr || !pool->HideElement(&element)) {
        element.GetGameObject().SetActive(false);
    }
}

} // namespace Tovel
