#include "game/economy/currency_transactions.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/math/maths.h"
#include "game/app/application_manager.h"
#include "game/audio/haptic_player.h"
#include "game/audio/sound_player.h"
#include "game/economy/currency_sender_pool.h"
#include "game/economy/inventory.h"
#include "game/economy/split_spawning.h"
#include "game/economy/world_currency_drop_pool.h"
#include "game/economy/world_to_ui_flying_currency_pool.h"

#include <memory>
#include <typeinfo>
#include <vector>

namespace Tovel {

namespace {

using Engine::Vector3;

// Pieces leave and reach characters and posts half a unit above their point.
constexpr Vector3 RaisedOffset{0.0f, 0.5f, 0.0f};
// Received pieces drop this far below where the sent piece reached the other side.
constexpr Vector3 DropBelowArrival{0.0f, 0.4f, 0.0f};
// The pools' own default, for the split of a leg whose pool is missing.
constexpr std::int32_t DefaultMaxSpawnAtOnce = 10;

// One call's copy of its parameters and flags. Every piece and callback the call starts shares
// it (there is no single owner: the last piece to finish lets it go), and the targets in it keep
// their last known points for the legs that start later.
struct Transaction {
    CurrencyExchangeParameters parameters;
    FeedbackFlags senderFlags = FeedbackFlags::None;
    FeedbackFlags receiverFlags = FeedbackFlags::None;
    FeedbackFlags groundFlags = FeedbackFlags::None;

    void Debit(const Currency& currency) const {
        CurrencyTransactions::TryRemoveCurrency(currency, parameters.senderInventory, senderFlags);
    }
    // The split forms take, in the sent currency, what each spawned piece carries.
    void DebitSent(std::uint64_t amount) const {
        Debit(Currency(parameters.currencySent.type, amount));
    }
    void Credit(const Currency& currency) const {
        CurrencyTransactions::TryAddCurrency(currency, parameters.receiverInventory, receiverFlags);
    }
    // What the exchange family pays for `arrived` units of sent currency reaching the other side.
    Currency ReceivedFor(std::uint64_t arrived) const {
        const Currency& received = parameters.currencyReceived;
        return Currency(received.type, parameters.receivedCurrencyIsRatio
                                           ? Engine::Maths::SaturatingMul(received.amount, arrived)
                                           : received.amount);
    }
};
using SharedTransaction = std::shared_ptr<Transaction>;

// The target half a unit up. Reading it first refreshes its last known point, so a leg that
// starts after the target is gone still heads where it was last seen.
FollowingUtility Raised(FollowingUtility& target) {
    target.GetPosition();
    return FollowingUtility(target, RaisedOffset);
}

// A mode outside the enumeration (a damaged configuration) moves the money without animation.
CurrencyAnimation Checked(CurrencyAnimation mode) {
    switch (mode) {
    case CurrencyAnimation::None:
    case CurrencyAnimation::WorldAndUI:
    case CurrencyAnimation::WorldAndCharacter:
    case CurrencyAnimation::WorldAndCharacterStack:
    case CurrencyAnimation::CharacterAndUI:
    case CurrencyAnimation::CharacterStackAndUI:
        return mode;
    }
    return CurrencyAnimation::None;
}

using Arrival = std::function<void(const Currency&, Vector3)>;

// Where one leg's pieces go. A drop pops out at `from`; an interface icon flies between the
// world point `from` and its counter, towards the counter unless `spending`; a sender jumps from
// `from` to `to`. A leg without its pool arrives at `to` at once.
struct Route {
    FollowingUtility from;
    FollowingUtility to;
    bool spending = false;
};

Route At(FollowingUtility point) {
    return Route{point, point, false};
}
Route FromCounterTo(FollowingUtility point) {
    return Route{point, point, true};
}

void SpawnOne(WorldCurrencyDropPool& pool, const Currency& currency, const Route& route,
              Arrival arrival, Undelivered undelivered) {
    pool.Spawn(currency.type, currency.amount, route.from, std::move(arrival),
               std::move(undelivered));
}
void SpawnSplit(WorldCurrencyDropPool& pool, const Currency& currency, const Route& route,
                Arrival arrival, WorldCurrencyDropPool::UniqueSpawn report,
                Undelivered undelivered) {
    pool.SpawnCurrency(currency.type, currency.amount, route.from, std::move(arrival),
                       std::move(report), std::move(undelivered));
}
void SpawnOne(CurrencySenderPool& pool, const Currency& currency, const Route& route,
              Arrival arrival, Undelivered undelivered) {
    pool.Spawn(currency.type, currency.amount, route.from, route.to, std::move(arrival),
               std::move(undelivered));
}
void SpawnSplit(CurrencySenderPool& pool, const Currency& currency, const Route& route,
                Arrival arrival, CurrencySenderPool::UniqueSpawn report, Undelivered undelivered) {
    pool.SpawnCurrency(currency.type, currency.amount, route.from, route.to, std::move(arrival),
                       std::move(report), std::move(undelivered));
}
// Interface icons report no point on arrival; the legs after them do not need one.
WorldToUIFlyingCurrencyPool::CurrencyArrived IconArrival(Arrival arrival) {
    return [arrival = std::move(arrival)](const Currency& currency) {
        arrival(currency, {});
    };
}
void SpawnOne(WorldToUIFlyingCurrencyPool& pool, const Currency& currency, const Route& route,
              Arrival arrival, Undelivered undelivered) {
    pool.Spawn(currency.type, currency.amount, route.from, route.spending,
               IconArrival(std::move(arrival)), std::move(undelivered));
}
void SpawnSplit(WorldToUIFlyingCurrencyPool& pool, const Currency& currency, const Route& route,
                Arrival arrival, WorldToUIFlyingCurrencyPool::UniqueSpawn report,
                Undelivered undelivered) {
    pool.SpawnCurrency(currency.type, currency.amount, route.from, route.spending,
                       IconArrival(std::move(arrival)), std::move(report), std::move(undelivered));
}

// One leg: the currency as one piece now, or (split) as the pool's split spawning that debits
// the sender piece by piece as each spawns. Without the pool the pieces arrive at once.
template <typename TPool>
void Launch(const SharedTransaction& transaction, const Currency& currency, bool split, Route route,
            Arrival arrival, Undelivered undelivered) {
    TPool* pool = TPool::Instance();
    if (pool == nullptr) {
        Engine::Log::Warning("CurrencyTransactions: no " + Engine::TypeName(typeid(TPool)) +
                             " in the scene; the currency moves without animation");
        const std::vector<std::uint64_t> pieces =
            split ? SplitAmount(currency.amount, DefaultMaxSpawnAtOnce)
                  : std::vector<std::uint64_t>{currency.amount};
        for (const std::uint64_t piece : pieces) {
            if (split) {
                transaction->DebitSent(piece);
            }
            arrival(Currency(currency.type, piece), route.to.GetPosition());
        }
        return;
    }
    if (split) {
        SpawnSplit(
            *pool, currency, route, std::move(arrival),
            [transaction](std::uint64_t piece) { transaction->DebitSent(piece); },
            std::move(undelivered));
    } else {
        SpawnOne(*pool, currency, route, std::move(arrival), std::move(undelivered));
    }
}

// Pays the piece's own currency when it cannot arrive.
Undelivered CreditPiece(const SharedTransaction& transaction) {
    return [transaction](const Currency& currency) {
        transaction->Credit(currency);
    };
}

// Paid currency flying from a world point to its counter, credited on arrival.
void FlyToCounter(const SharedTransaction& transaction, const Currency& currency,
                  FollowingUtility from) {
    Launch<WorldToUIFlyingCurrencyPool>(
        transaction, currency, false, At(from),
        [transaction](const Currency& arrived, Vector3) { transaction->Credit(arrived); },
        CreditPiece(transaction));
}

// Paid currency bouncing out at a point, then flying to its counter.
void DropThenFly(const SharedTransaction& transaction, const Currency& currency,
                 FollowingUtility at) {
    Launch<WorldCurrencyDropPool>(
        transaction, currency, false, At(at),
        [transaction](const Currency& landed, Vector3 point) {
            FlyToCounter(transaction, landed, FollowingUtility(point));
        },
        CreditPiece(transaction));
}

// Paid currency jumping from one side to the other, credited on arrival.
void SendThenCredit(const SharedTransaction& transaction, const Currency& currency,
                    FollowingUtility from, FollowingUtility to) {
    Launch<CurrencySenderPool>(
        transaction, currency, false, Route{from, to, false},
        [transaction](const Currency& arrived, Vector3) { transaction->Credit(arrived); },
        CreditPiece(transaction));
}

// The send family's pieces of received currency, after the debit of the Once form.
void LaunchReceived(const SharedTransaction& transaction, CurrencyAnimation mode, bool split) {
    CurrencyExchangeParameters& p = transaction->parameters;
    switch (mode) {
    case CurrencyAnimation::None:
        transaction->Credit(p.currencyReceived);
        return;
    case CurrencyAnimation::WorldAndUI:
        Launch<WorldCurrencyDropPool>(
            transaction, p.currencyReceived, split, At(Raised(p.originTarget)),
            [transaction](const Currency& landed, Vector3 point) {
                FlyToCounter(transaction, landed, FollowingUtility(point));
            },
            CreditPiece(transaction));
        return;
    case CurrencyAnimation::WorldAndCharacter:
        Launch<CurrencySenderPool>(
            transaction, p.currencyReceived, split,
            Route{Raised(p.originTarget), Raised(p.destinationTarget), false},
            [transaction](const Currency& arrived, Vector3) { transaction->Credit(arrived); },
            CreditPiece(transaction));
        return;
    case CurrencyAnimation::WorldAndCharacterStack:
    case CurrencyAnimation::CharacterAndUI:
    case CurrencyAnimation::CharacterStackAndUI:
        // The stack top keeps its own offset.
        Launch<CurrencySenderPool>(
            transaction, p.currencyReceived, split,
            Route{Raised(p.stackOriginTarget), p.stackDestinationTarget, false},
            [transaction](const Currency& arrived, Vector3) { transaction->Credit(arrived); },
            CreditPiece(transaction));
        return;
    }
}

using Target = FollowingUtility CurrencyExchangeParameters::*;

// The way back of the character modes: each sent piece that arrives sends its received piece
// from the raised `there` to the raised `home`. The split stack form reports every arrival.
Arrival SendBack(const SharedTransaction& transaction, Target there, Target home, bool report) {
    return [transaction, there, home, report](const Currency& sent, Vector3) {
        CurrencyExchangeParameters& p = transaction->parameters;
        if (report) {
            Engine::Log::Warning("Spawn done: " + sent.type + " = " + std::to_string(sent.amount) +
                                 " mult=" + std::to_string(p.currencyReceived.amount) + " (is " +
                                 (p.receivedCurrencyIsRatio ? "True" : "False") + ")");
        }
        SendThenCredit(transaction, transaction->ReceivedFor(sent.amount), Raised(p.*there),
                       Raised(p.*home));
    };
}

// The exchange family's pieces of sent currency; each one that reaches the other side sends
// back its received piece.
void LaunchSent(const SharedTransaction& transaction, CurrencyAnimation mode, bool split) {
    CurrencyExchangeParameters& p = transaction->parameters;
    // A sent piece that cannot arrive pays its received piece at once.
    const Undelivered owed = [transaction](const Currency& sent) {
        transaction->Credit(transaction->ReceivedFor(sent.amount));
    };
    // Character-to-interface modes drop the received piece where the sent one arrived.
    const Arrival dropAtArrival = [transaction](const Currency& sent, Vector3 point) {
        CurrencyTransactions::PlayWorldSpawnFeedbacks(
            transaction->groundFlags, transaction->parameters.currencyReceived.type);
        DropThenFly(transaction, transaction->ReceivedFor(sent.amount),
                    FollowingUtility(point - DropBelowArrival));
    };
    using P = CurrencyExchangeParameters;
    Target from = &P::originTarget;
    Target to = &P::destinationTarget;
    Arrival arrival = dropAtArrival;
    switch (mode) {
    case CurrencyAnimation::None:
        transaction->Credit(transaction->ReceivedFor(p.currencySent.amount));
        return;
    case CurrencyAnimation::WorldAndUI:
        Launch<WorldToUIFlyingCurrencyPool>(
            transaction, p.currencySent, split, FromCounterTo(Raised(p.destinationTarget)),
            [transaction](const Currency& sent, Vector3) {
                CurrencyExchangeParameters& q = transaction->parameters;
                CurrencyTransactions::PlayWorldSpawnFeedbacks(transaction->groundFlags,
                                                              q.currencyReceived.type);
                DropThenFly(transaction, transaction->ReceivedFor(sent.amount),
                            Raised(q.destinationTarget));
            },
            owed);
        return;
    case CurrencyAnimation::WorldAndCharacter:
        arrival = SendBack(transaction, to, from, false);
        break;
    case CurrencyAnimation::WorldAndCharacterStack:
        from = &P::stackOriginTarget;
        to = &P::stackDestinationTarget;
        arrival = SendBack(transaction, to, from, split);
        break;
    case CurrencyAnimation::CharacterAndUI:
        break;
    case CurrencyAnimation::CharacterStackAndUI:
        from = &P::stackOriginTarget;
        break;
    }
    // The other modes jump the sent pieces from one character side to the other.
    Launch<CurrencySenderPool>(transaction, p.currencySent, split,
                               Route{Raised(p.*from), Raised(p.*to), false}, std::move(arrival),
                               owed);
}

// One call: its own copy of what it was given; the whole sent amount taken at once unless the
// split forms animate it (they take it piece by piece); then its pieces.
void Start(CurrencyAnimation animation, CurrencyExchangeParameters parameters, FeedbackFlags sender,
           FeedbackFlags receiver, FeedbackFlags ground, bool split,
           void (*launch)(const SharedTransaction&, CurrencyAnimation, bool)) {
    auto transaction = std::make_shared<Transaction>();
    transaction->parameters = std::move(parameters);
    transaction->senderFlags = sender;
    transaction->receiverFlags = receiver;
    transaction->groundFlags = ground;
    const CurrencyAnimation mode = Checked(animation);
    if (!split || mode == CurrencyAnimation::None) {
        transaction->Debit(transaction->parameters.currencySent);
    }
    launch(transaction, mode, split);
}

} // namespace

void CurrencyTransactions::SendCurrencyOnce(CurrencyAnimation _animation,
                                            CurrencyExchangeParameters _parameters,
                                            FeedbackFlags _senderFeebacks,
                                            FeedbackFlags _receiverFeedbacks) {
    Start(_animation, std::move(_parameters), _senderFeebacks, _receiverFeedbacks,
          FeedbackFlags::None, false, LaunchReceived);
}

void CurrencyTransactions::SendCurrency(CurrencyAnimation _animation,
                                        CurrencyExchangeParameters _parameters,
                                        FeedbackFlags _senderFeebacks,
                                        FeedbackFlags _receiverFeedbacks) {
    Start(_animation, std::move(_parameters), _senderFeebacks, _receiverFeedbacks,
          FeedbackFlags::None, true, LaunchReceived);
}

void CurrencyTransactions::AnimationExchangeOnce(CurrencyAnimation _animation,
                                                 CurrencyExchangeParameters _parameters,
                                                 FeedbackFlags _senderFeebacks,
                                                 FeedbackFlags _receiverFeedbacks,
                                                 FeedbackFlags _spawnOnGroundFeebacks) {
    Start(_animation, std::move(_parameters), _senderFeebacks, _receiverFeedbacks,
          _spawnOnGroundFeebacks, false, LaunchSent);
}

void CurrencyTransactions::AnimationExchange(CurrencyAnimation _animation,
                                             CurrencyExchangeParameters _parameters,
                                             FeedbackFlags _senderFeebacks,
                                             FeedbackFlags _receiverFeedbacks,
                                             FeedbackFlags _spawnOnGroundFeebacks) {
    Start(_animation, std::move(_parameters), _senderFeebacks, _receiverFeedbacks,
          _spawnOnGroundFeebacks, true, LaunchSent);
}

void CurrencyTransactions::PlayWorldSpawnFeedbacks(FeedbackFlags _feedbackFlags,
                                                   const std::string& /*_currencyType*/) {
    if (HasFlag(_feedbackFlags, FeedbackFlags::Haptic)) {
        HapticPlayer::PlayGlobalHaptic(ApplicationManager::config().game.hapticOnCurrencyWorldSpawn,
                                       false);
    }
    if (HasFlag(_feedbackFlags, FeedbackFlags::Sound)) {
        Sounds::Player().PlayUISound("CurrencyReceived", 1.0f, 1.0f);
    }
}

void CurrencyTransactions::TryRemoveCurrency(const Currency& _currency,
                                             Engine::Handle<Inventory> _inventory,
                                             FeedbackFlags _feedbackFlags) {
    if (Inventory* inventory = _inventory.Get()) {
        inventory->RemoveCurrency(_currency.type, _currency.amount, _feedbackFlags);
    }
}

void CurrencyTransactions::TryAddCurrency(const Currency& _currency,
                                          Engine::Handle<Inventory> _inventory,
                                          FeedbackFlags _feedbackFlags) {
    if (Inventory* inventory = _inventory.Get()) {
        inventory->AddCurrency(_currency.type, _currency.amount, _feedbackFlags);
    }
}

} // namespace Tovel
