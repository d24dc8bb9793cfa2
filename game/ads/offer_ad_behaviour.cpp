/*
 * Runs an offer in the world from setup to removal. Init builds its event, and an offer nobody
 * triggers counts down in Update and shrinks away. Triggering stops that countdown, shows the item
 * and waits for the ad popup to close before the object is removed. Two flags, triggered and
 * despawned, keep these two endings apart.
 */
#include "game/ads/offer_ad_behaviour.h"

#include "engine/core/engine.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/ads/offer_ad_event.h"
#include "game/app/application_manager.h"
#include "game/audio/sound_player.h"
#include "game/screens/ad_popup.h"

namespace Tovel {

namespace {

constexpr float ScaleSeconds = 0.4f;
constexpr float RemovalDelay = 1.0f;
constexpr float BillSeconds = 0.2f;
constexpr const char* CollectSound = "CollectBetter";

} // namespace

// The unchecked cast relies on m_adEvent holding the type that Init stores; a null pointer stays
// null.
OfferAdEvent* OfferAdBehaviour::offerEvent() const {
    return static_cast<OfferAdEvent*>(m_adEvent.get());
}

void OfferAdBehaviour::Init() {
    auto event = std::make_unique<OfferAdEvent>();
    m_playSoundOptions = PlaySoundOptions::Default();
    m_playSoundOptions.SpatialBlend = 1.0f;
    m_playSoundOptions.RolloffMode = Engine::AudioRolloff::Linear;
    m_playSoundOptions.MinDistance = 1.0f;
    m_playSoundOptions.MaxDistance = 7.0f;
    // The position is taken once, so the despawn sound plays from where the offer stood at Init.
    m_playSoundOptions.Location = GetTransform().GetPosition();
    // Connected while the pointer still has its full type. Moving the pointer later does not move
    // the event, so the connection holds.
    m_rewardedConnection =
        event->onRewardedBehaviour.Connect([this] { StartRoutine(HideBillsCR()); });
    event->Setup(OfferValue(m_highestTilePriceMultiplier,
                            ApplicationManager::datas().highestTilePriceEncountered()),
                 m_moneyTransform.Get(), m_currencyToEarn);
    m_adEvent = std::move(event);
    if (m_appearInstantly) {
        ShowItem();
    }
}

void OfferAdBehaviour::ShowItem() {
    Engine::GameObject* item = m_itemToEnable.Get();
    if (item == nullptr || m_itemShown) {
        return;
    }
    m_itemShown = true;
    item->SetActive(true);
    Sounds::Player().PlayUISound(CollectSound, 1.0f, 1.0f);
    // The item starts at nothing so that the tween has a full range to grow through.
    item->GetTransform().SetLocalScale(Engine::Vector3{0.0f, 0.0f, 0.0f});
    Engine::TweenScale(item->GetTransform(), 1.0f, ScaleSeconds)
        .Easing(Engine::Ease::OutBack)
        .BindTo(*item);
}

void OfferAdBehaviour::Update() {
    // A despawn time of zero or less at the start means the offer never expires by itself.
    if (m_isTriggered || m_despawned || !(m_despawnTime > 0.0f)) {
        return;
    }
    m_despawnTime -= GetTime().GetDeltaTime();
    if (m_despawnTime <= 0.0f) {
        Despawn();
    }
}

void OfferAdBehaviour::OnAdTriggered() {
    if (m_isTriggered || m_despawned || !m_adEvent) {
        return;
    }
    m_isTriggered = true;
    AWorldAdBehaviour::OnAdTriggered();
    ShowItem();
    // Listening begins only now, so popups closed before this offer was triggered do not remove
    // it.
    m_popupClosed = AdPopup::onAdPopupClosed.Connect([this] { RemoveAfterPopup(); });
}

void OfferAdBehaviour::RemoveAfterPopup() {
    m_popupClosed.Disconnect();
    // Stops a tween still running on the offer or its item, so that it cannot compete with the
    // shrinking.
    KillTweens();
    Engine::Transform& transform = GetTransform();
    // The delay and the shrink add up to about 1.4 seconds before the object is destroyed.
    Engine::TweenScale(transform, 0.0f, ScaleSeconds)
        .Delay(RemovalDelay)
        .Easing(Engine::Ease::OutQuart)
        .OnStart([] { Sounds::Player().PlayUISound(CollectSound, 1.0f, 1.0f); })
        .OnComplete([self = Engine::Handle<OfferAdBehaviour>(this)] {
            if (OfferAdBehaviour* live = self.Get()) {
                Engine::Destroy(live->GetGameObject());
            }
        })
        .BindTo(*this);
}

void OfferAdBehaviour::Despawn() {
    if (m_despawned) {
        return;
    }
    m_despawned = true;
    // Also marked as triggered, so the offer cannot be taken while it shrinks.
    m_isTriggered = true;
    KillTweens();
    Engine::TweenScale(GetTransform(), 0.0f, ScaleSeconds)
        .Easing(Engine::Ease::InBack)
        .OnComplete([self = Engine::Handle<OfferAdBehaviour>(this)] {
            if (OfferAdBehaviour* live = self.Get()) {
                Engine::Destroy(live->GetGameObject());
            }
        })
        .BindTo(*this);
    Sounds::Player().PlaySound(CollectSound, m_playSoundOptions, 1.0f, 1.0f);
}

void OfferAdBehaviour::KillTweens() {
    Engine::Tweens::KillByTarget(&GetTransform());
    if (Engine::GameObject* item = m_itemToEnable.Get()) {
        Engine::Tweens::KillByTarget(&item->GetTransform());
    }
}

Engine::Routine OfferAdBehaviour::HideBillsCR() {
    for (const Engine::Handle<Engine::GameObject>& bill : m_bills) {
        if (Engine::GameObject* live = bill.Get()) {
            live->SetActive(false);
        }
        // The wait applies to missing bills too: five entries take one second in all, whether or
        // not each is still there.
        co_await Engine::Wait{BillSeconds};
    }
}

void OfferAdBehaviour::OnDestroy() {
    AWorldAdBehaviour::OnDestroy();
    m_popupClosed.Disconnect();
    KillTweens();
    // Ends a bill sequence that is still waiting, so it does not resume on a destroyed component.
    StopAllRoutines();
    m_rewardedConnection.Disconnect();
}

} // namespace Tovel
