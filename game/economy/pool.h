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
#include <deque>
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

private:
    template <typename, typename>
    friend class Pool;
    // Its place in the handed-out list of the pool, so giving it back finds it at once.
    std::size_t m_poolSlot = 0;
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
        IncreasePool(m_poolStartSize - static_cast<std::int32_t>(AvailableCount()));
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
        TElement* element = TakeAvailable();
        if (element == nullptr) {
            if (!m_autoResize) {
                return nullptr;
            }
            IncreasePool(m_autoResizeAmount);
            element = TakeAvailable();
            if (element == nullptr) {
                return nullptr;
            }
        }
        element->OnElementWasTakenFromPool();
        Engine::GameObject& object = element->GetGameObject();
        object.SetParent(transformParent != nullptr ? transformParent : &this->GetGameObject(),
                         true);
        object.SetActive(true);
        AddActive(*element);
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
        const std::size_t slot = element->m_poolSlot;
        if (slot >= m_activeElements.size() ||
            m_activeElements[slot] != Engine::Handle<TElement>(element)) {
            return false;
        }
        m_activeElements[slot] = {};
        --m_activeCount;
        element->OnElementWasPutInPool();
        Engine::GameObject& object = element->GetGameObject();
        object.SetParent(&this->GetGameObject(), true);
        object.SetActive(false);
        m_availableElements.push_back(element);
        return true;
    }

    // Every handed-out element back, in the order they were handed out; elements that died
    // under other parents are forgotten.
    void HideAllElements() {
        m_hidingAll = true;
        // Indexed: a hook may hand out another element, which is hidden in its turn.
        for (std::size_t i = 0; i < m_activeElements.size(); ++i) {
            const Engine::Handle<TElement> handle = m_activeElements[i];
            if (handle == Engine::Handle<TElement>()) {
                continue;
            }
            if (TElement* element = handle.Get()) {
                HideElement(element);
            } else {
                m_activeElements[i] = {};
                --m_activeCount;
            }
        }
        m_activeElements.clear();
        m_hidingAll = false;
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

    // The reserve, counting elements destroyed in it until a take reaches them.
    std::size_t AvailableCount() const { return m_availableElements.size(); }
    // Handed out and not given back, counting elements that died under other parents.
    std::size_t ActiveCount() const { return m_activeCount; }

protected:
    Pool() = default;

private:
    // The reserve is taken from the front and refilled at the back, so the element that waited
    // longest goes out first; elements that died in the reserve are passed over.
    TElement* TakeAvailable() {
        TElement* element = nullptr;
        while (element == nullptr && !m_availableElements.empty()) {
            element = m_availableElements.front().Get();
            m_availableElements.pop_front();
        }
        return element;
    }

    // Given-back places are empty handles, dropped in bulk once they are half the list (never
    // while all are being hidden, which walks the list by index).
    void AddActive(TElement& element) {
        const std::size_t holes = m_activeElements.size() - m_activeCount;
        if (!m_hidingAll && holes >= MinCompaction && holes * 2 >= m_activeElements.size()) {
            std::size_t kept = 0;
            for (const Engine::Handle<TElement>& handle : m_activeElements) {
                if (handle == Engine::Handle<TElement>()) {
                    continue;
                }
                if (TElement* live = handle.Get()) {
                    live->m_poolSlot = kept;
                }
                m_activeElements[kept++] = handle;
            }
            m_activeElements.resize(kept);
        }
        element.m_poolSlot = m_activeElements.size();
        m_activeElements.push_back(element);
        ++m_activeCount;
    }

    static constexpr std::size_t MinCompaction = 32;

    std::deque<Engine::Handle<TElement>> m_availableElements;
    // In the order handed out, with empty handles where elements were given back.
    std::vector<Engine::Handle<TElement>> m_activeElements;
    std::size_t m_activeCount = 0;
    bool m_hidingAll = false;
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
