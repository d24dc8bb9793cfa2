#pragma once

#include "engine/core/handle.h"
#include "game/data/currency_animation.h"
#include "game/data/feedback_flags.h"
#include "game/economy/currency.h"
#include "game/economy/following_utility.h"

#include <string>

namespace Tovel {

class Inventory;

// What a transaction moves and between whom. Passed by value: every call keeps its own copy for
// all the pieces and callbacks it starts, so the caller may reuse its record at once.
struct CurrencyExchangeParameters {
    // Leaves the sender.
    Currency currencySent;
    // What the receiver gets (per arriving piece in the exchange family).
    Currency currencyReceived;
    // The sender's side (the player character, say) and its carried-stack top.
    FollowingUtility originTarget;
    FollowingUtility stackOriginTarget;
    // The receiver's side (a trading post, say) and its carried-stack top.
    FollowingUtility destinationTarget;
    FollowingUtility stackDestinationTarget;
    // Either may be absent (or destroyed): that side is then skipped.
    Engine::Handle<Inventory> receiverInventory;
    Engine::Handle<Inventory> senderInventory;
    // Exchange family only: currencyReceived.amount is paid per unit of sent currency that
    // arrives instead of per arriving piece.
    bool receivedCurrencyIsRatio = false;
};

// Moves currency from one inventory to another and shows the move as flying pieces (their pools
// must be in the scene; without one, that leg pays at once, with a warning).
//
// - SendCurrency / SendCurrencyOnce pay currencyReceived to the receiver, taking the sent
//   currency from the sender; the pieces travel one way.
// - AnimationExchange / AnimationExchangeOnce take currencySent, fly it to the other side, and
//   for each piece that arrives send back a piece of the received currency.
// The plain forms split the amount into at most ten pieces a tenth of a second apart, debiting
// the sender piece by piece as each spawns (the first inside the call); the Once forms debit the
// whole amount inside the call and move it as one piece. Credits happen as pieces reach the
// receiver. A piece that cannot finish (the world is left while it flies, or its pool is dry)
// is credited at once, so goods already taken are always paid for. Nothing checks that the
// sender can pay: callers do.
class CurrencyTransactions {
public:
    CurrencyTransactions() = delete;

    static void SendCurrencyOnce(CurrencyAnimation _animation,
                                 CurrencyExchangeParameters _parameters,
                                 FeedbackFlags _senderFeebacks, FeedbackFlags _receiverFeedbacks);
    static void SendCurrency(CurrencyAnimation _animation, CurrencyExchangeParameters _parameters,
                             FeedbackFlags _senderFeebacks, FeedbackFlags _receiverFeedbacks);
    static void AnimationExchangeOnce(CurrencyAnimation _animation,
                                      CurrencyExchangeParameters _parameters,
                                      FeedbackFlags _senderFeebacks,
                                      FeedbackFlags _receiverFeedbacks,
                                      FeedbackFlags _spawnOnGroundFeebacks);
    static void AnimationExchange(CurrencyAnimation _animation,
                                  CurrencyExchangeParameters _parameters,
                                  FeedbackFlags _senderFeebacks, FeedbackFlags _receiverFeedbacks,
                                  FeedbackFlags _spawnOnGroundFeebacks);

    // The haptic of the game settings' hapticOnCurrencyWorldSpawn and the received sound, as the
    // flags ask. The currency is not used.
    static void PlayWorldSpawnFeedbacks(FeedbackFlags _feedbackFlags,
                                        const std::string& _currencyType);

    // Remove from / add to the inventory when it exists; nothing otherwise.
    static void TryRemoveCurrency(const Currency& _currency, Engine::Handle<Inventory> _inventory,
                                  FeedbackFlags _feedbackFlags);
    static void TryAddCurrency(const Currency& _currency, Engine::Handle<Inventory> _inventory,
                               FeedbackFlags _feedbackFlags);
};

} // namespace Tovel
