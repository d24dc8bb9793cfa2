/*
 * Runs currency transactions between two inventories in a booted game and checks both the money
 * and the pieces that show it moving. The fixture builds three piece pools, a fake counter bar and
 * four marker objects; Params() gathers them into an exchange record, which the tests pass to
 * CurrencyTransactions before stepping time. Scan() and Watch() turn newly active pool children
 * into Leg records to compare with an expected route. Later tests cut flights short by hiding or
 * destroying the pools, or save in the middle of them, and check that the amount due is paid
 * exactly once.
 */
#include "engine/canvas/canvas_system.h"
#include "game/audio/sound_player.h"
#include "game/economy/currency_sender_pool.h"
#include "game/economy/currency_transactions.h"
#include "game/economy/currency_ui_targets.h"
#include "game/economy/inventory.h"
#include "game/economy/world_currency_drop_pool.h"
#include "game/economy/world_to_ui_flying_currency_pool.h"
#include "tests/support/game_fixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <vector>

namespace Tovel {
namespace {

using Engine::Vector2;
using Engine::Vector3;

constexpr std::uint64_t Max = std::numeric_limits<std::uint64_t>::max();

// Gives the interface icons a counter to fly to. It reports the same screen point for whatever
// currency is asked for, and counts the requests to show a counter so that a test can tell whether
// an icon flight asked for one.
class FakeTopBar : public Engine::Component, public ICurrencyUITargets {
public:
    bool GetCurrencyIconPosition(std::string_view, Vector2& position) override {
        position = {600, 700};
        return true;
    }
    void ShowCurrencyCounterInstant(std::string_view) override { ++shown; }
    int shown = 0;
};

// One leg of a transaction as it appears: a drop popping out at `from`, a sender jumping from
// `from` to `to`, or an interface icon flying to its counter or, spending, from it.
struct Leg {
    enum Kind { Drop, Sender, ToCounter, FromCounter } kind;
    Vector3 from{};
    Vector3 to{};
};

std::ostream& operator<<(std::ostream& out, const Leg& leg) {
    // Indexed by the enum value, so the names must stay in the order of Leg::Kind.
    static constexpr const char* names[] = {"Drop", "Sender", "ToCounter", "FromCounter"};
    return out << names[leg.kind] << " (" << leg.from.x << ", " << leg.from.y << ", " << leg.from.z
               << ") -> (" << leg.to.x << ", " << leg.to.y << ", " << leg.to.z << ")";
}

bool operator==(const Leg& a, const Leg& b) {
    // Positions come out of float arithmetic, so they match within a small distance instead of
    // exactly. Together with the stream operator, this lets whole vectors of legs be compared and
    // printed by EXPECT_EQ.
    return a.kind == b.kind && Vector3::Distance(a.from, b.from) < 1e-4f &&
           Vector3::Distance(a.to, b.to) < 1e-4f;
}

template <typename TElement>
Engine::Template PieceTemplate() {
    // A piece here is a bare object with just the element component, which is enough for the
    // flight and payment logic these tests look at.
    return Engine::Template("Piece",
                            [](Engine::GameObject& root) { root.AddComponent<TElement>(); });
}

// Sets up one sender holding 100 Corn and one receiver holding 0 Soft. The debited and credited
// currencies differ and sit in separate inventories, so Corn() shows only what was taken and
// Soft() only what was paid.
class CurrencyTransactionsTest : public Testing::GameFixture {
protected:
    CurrencyTransactionsTest() {
        CreateApplicationManager();
        Boot();
        Engine::CanvasSystem::Of(GetEngine()).SetScreenSize({1280, 720});
        bar = &GetEngine().CreateGameObject("TopBar").AddComponent<FakeTopBar>();
        // The registration outlives the fixture unless it is cleared, which is why the destructor
        // registers null: a later test must not reach a bar that went away with this one's engine.
        CurrencyUITargets::Register(bar);
        drops = &MakePool<WorldCurrencyDropPool, WorldCurrencyDrop>();
        senders = &MakePool<CurrencySenderPool, CurrencySender>();
        icons = &MakePool<WorldToUIFlyingCurrencyPool, WorldToUIFlyingCurrency>();
        origin = &Place("Origin", {0, 0, 0});
        stackOrigin = &Place("StackOrigin", {0, 2, 0});
        destination = &Place("Destination", {10, 0, 0});
        stackDestination = &Place("StackDestination", {10, 2, 0});
        sender = &GetEngine().CreateGameObject("Sender").AddComponent<Inventory>();
        receiver = &GetEngine().CreateGameObject("Receiver").AddComponent<Inventory>();
        sender->SetCurrency("Corn", 100, FeedbackFlags::None);
        // Seeded so every credit tells its listeners once.
        receiver->SetCurrency("Soft", 0, FeedbackFlags::None);
    }
    ~CurrencyTransactionsTest() override { CurrencyUITargets::Register(nullptr); }

    template <typename TPool, typename TElement>
    TPool& MakePool() {
        Engine::GameObject& object = GetEngine().CreateGameObject("Pool");
        // The object is inactive while the component is added, so the pool template is already in
        // place when the object turns active. Activating it before the assignment would start the
        // pool without its template.
        object.SetActive(false);
        TPool& pool = object.AddComponent<TPool>();
        pool.m_poolTemplate = PieceTemplate<TElement>();
        object.SetActive(true);
        return pool;
    }

    Engine::GameObject& Place(const char* name, Vector3 position) {
        Engine::GameObject& object = GetEngine().CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        return object;
    }

    // Builds a fresh record on every call, so a test can change one field without touching another
    // transaction. With ratio set, the received amount is a price per unit sent: 5 Corn at 20 pays
    // 100. Otherwise it is a plain amount, paid once per piece in a split exchange.
    CurrencyExchangeParameters Params(Currency sent, Currency received, bool ratio = false) {
        CurrencyExchangeParameters p;
        p.currencySent = std::move(sent);
        p.currencyReceived = std::move(received);
        p.originTarget = origin;
        p.stackOriginTarget = stackOrigin;
        p.destinationTarget = destination;
        // The stack top has an offset of its own, which only some legs replace.
        p.stackDestinationTarget = FollowingUtility(stackDestination, Vector3{0, 1, 0});
        p.senderInventory = sender;
        p.receiverInventory = receiver;
        p.receivedCurrencyIsRatio = ratio;
        return p;
    }

    std::uint64_t Corn() { return sender->GetCurrency("Corn"); }
    std::uint64_t Soft() { return receiver->GetCurrency("Soft"); }
    double Now() { return GetTime().GetTime(); }
    // Zero means that no piece of any kind is out of its pool, which is how the tests tell that a
    // transaction has finished or never spawned anything.
    std::size_t Flying() {
        return drops->ActiveCount() + senders->ActiveCount() + icons->ActiveCount();
    }

    // Steps frame by frame, noting each piece that appears. A new piece has been placed at the
    // start of its flight and not moved yet, so its route reads exactly.
    void Watch(double seconds) {
        // Adding a half rounds to the nearest frame, so a product that falls just below a whole
        // number does not lose one. Two seconds give 120 frames. Each frame is stepped before it
        // is scanned, so pieces spawned inside the transaction call need a separate Scan() first.
        const auto frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            Step();
            Scan();
        }
    }
    // Finds new pieces by comparing the active children of the pools with those active at the
    // previous scan. Pools are visited as drops, senders, icons, so legs that begin in the same
    // frame are recorded in that order, whatever order they were spawned in.
    void Scan() {
        std::set<Engine::GameObject*> active;
        const auto visit = [&](Engine::Component& pool, auto note) {
            Engine::GameObject& root = pool.GetGameObject();
            for (std::size_t i = 0; i < root.GetChildCount(); ++i) {
                Engine::GameObject& piece = root.GetChild(i);
                if (!piece.IsActiveSelf()) {
                    continue;
                }
                active.insert(&piece);
                // A piece seen active last time is still on the same leg and is not noted again. A
                // piece that was returned and taken again between two scans would look the same,
                // so scans must be frequent enough to catch it inactive.
                if (!m_seen.contains(&piece)) {
                    note(piece);
                }
            }
        };
        visit(*drops, [&](Engine::GameObject& piece) {
            auto* drop = piece.GetComponent<WorldCurrencyDrop>();
            // At time zero the drop already stands its bounce height above the point it was
            // spawned at, so that height is taken off to get the spawn point back.
            const Vector3 start = drop->PositionAt(0.0f) - Vector3{0, drop->m_bounceMaxY, 0};
            legs.push_back({Leg::Drop, start, start});
        });
        visit(*senders, [&](Engine::GameObject& piece) {
            auto* jump = piece.GetComponent<CurrencySender>();
            legs.push_back({Leg::Sender, jump->startPosition(), jump->targetPosition()});
        });
        visit(*icons, [&](Engine::GameObject& piece) {
            auto* icon = piece.GetComponent<WorldToUIFlyingCurrency>();
            // Icons fly in screen space, so their positions are left at zero and only the
            // direction of the flight is compared.
            legs.push_back({icon->isUIToWorld() ? Leg::FromCounter : Leg::ToCounter});
        });
        // Replacing the set, instead of adding to it, forgets pieces that have gone back to their
        // pool, so their next use counts as a new leg.
        m_seen = std::move(active);
    }

    FakeTopBar* bar = nullptr;
    WorldCurrencyDropPool* drops = nullptr;
    CurrencySenderPool* senders = nullptr;
    WorldToUIFlyingCurrencyPool* icons = nullptr;
    Engine::GameObject* origin = nullptr;
    Engine::GameObject* stackOrigin = nullptr;
    Engine::GameObject* destination = nullptr;
    Engine::GameObject* stackDestination = nullptr;
    Inventory* sender = nullptr;
    Inventory* receiver = nullptr;
    std::vector<Leg> legs;

private:
    std::set<Engine::GameObject*> m_seen;
};

// ---- The legs of each mode ----

enum class Op { SendOnce, ExchangeOnce };

// One transaction and the exact route it must take. The legs are listed in order of appearance,
// and an empty list means that the money moves without a single piece.
struct ModeCase {
    const char* name;
    Op op;
    CurrencyAnimation mode;
    std::vector<Leg> legs;
};

// Origin (0, 0, 0), stack origin (0, 2, 0), destination (10, 0, 0), stack destination (10, 2, 0)
// with its own offset (0, 1, 0); a raised target is half a unit up.
const Vector3 O{0, 0.5f, 0};
const Vector3 SO{0, 2.5f, 0};
const Vector3 D{10, 0.5f, 0};
const Vector3 SD{10, 2.5f, 0};
// The stack destination keeps its own offset here: 2 + 1 = 3. In SD that offset is replaced by the
// half unit, giving 2.5, so the two values show which rule a leg followed.
const Vector3 SDOwn{10, 3, 0};
// Drops that follow a character leg appear a tenth of a unit above the destination, not the half
// unit used for D.
const Vector3 Ground{10, 0.1f, 0};

// A send has a single trip from origin to destination, while an exchange first carries the payment
// out and then brings the purchase back. The points above must be defined before this table, since
// objects in one source file are initialised in order of definition.
const std::vector<ModeCase> ModeCases = {
    {"SendNone", Op::SendOnce, CurrencyAnimation::None, {}},
    {"SendWorldAndUI",
     Op::SendOnce,
     CurrencyAnimation::WorldAndUI,
     {{Leg::Drop, O, O}, {Leg::ToCounter}}},
    {"SendWorldAndCharacter",
     Op::SendOnce,
     CurrencyAnimation::WorldAndCharacter,
     {{Leg::Sender, O, D}}},
    {"SendStack",
     Op::SendOnce,
     CurrencyAnimation::WorldAndCharacterStack,
     {{Leg::Sender, SO, SDOwn}}},
    {"SendCharacterAndUIGoesStackToStack",
     Op::SendOnce,
     CurrencyAnimation::CharacterAndUI,
     {{Leg::Sender, SO, SDOwn}}},
    {"SendCharacterStackAndUIGoesStackToStack",
     Op::SendOnce,
     CurrencyAnimation::CharacterStackAndUI,
     {{Leg::Sender, SO, SDOwn}}},
    {"ExchangeNone", Op::ExchangeOnce, CurrencyAnimation::None, {}},
    {"ExchangeWorldAndUI",
     Op::ExchangeOnce,
     CurrencyAnimation::WorldAndUI,
     {{Leg::FromCounter}, {Leg::Drop, D, D}, {Leg::ToCounter}}},
    {"ExchangeWorldAndCharacter",
     Op::ExchangeOnce,
     CurrencyAnimation::WorldAndCharacter,
     {{Leg::Sender, O, D}, {Leg::Sender, D, O}}},
    {"ExchangeStack",
     Op::ExchangeOnce,
     CurrencyAnimation::WorldAndCharacterStack,
     {{Leg::Sender, SO, SD}, {Leg::Sender, SD, SO}}},
    {"ExchangeCharacterAndUI",
     Op::ExchangeOnce,
     CurrencyAnimation::CharacterAndUI,
     {{Leg::Sender, O, D}, {Leg::Drop, Ground, Ground}, {Leg::ToCounter}}},
    {"ExchangeCharacterStackAndUI",
     Op::ExchangeOnce,
     CurrencyAnimation::CharacterStackAndUI,
     {{Leg::Sender, SO, D}, {Leg::Drop, Ground, Ground}, {Leg::ToCounter}}},
};

// Runs the whole table on one fixture, so the balances, legs and counter calls are reset for each
// case. The closing check that nothing is flying also guarantees that no piece leaks into the next
// case's route.
TEST_F(CurrencyTransactionsTest, EachModeTakesItsRouteDebitsAtOnceAndCreditsOnArrival) {
    for (const ModeCase& c : ModeCases) {
        SCOPED_TRACE(c.name);
        sender->SetCurrency("Corn", 100, FeedbackFlags::None);
        receiver->SetCurrency("Soft", 0, FeedbackFlags::None);
        legs.clear();
        bar->shown = 0;
        std::uint64_t expected = 0;
        if (c.op == Op::SendOnce) {
            CurrencyTransactions::SendCurrencyOnce(c.mode, Params({"Corn", 5}, {"Soft", 7}),
                                                   FeedbackFlags::None, FeedbackFlags::None);
            expected = 7;
        } else {
            // Priced by ratio, so the single payment is 5 × 20 = 100.
            CurrencyTransactions::AnimationExchangeOnce(
                c.mode, Params({"Corn", 5}, {"Soft", 20}, true), FeedbackFlags::None,
                FeedbackFlags::None, FeedbackFlags::None);
            expected = 100;
        }
        // Catches the first leg, which starts inside the call, before Watch() steps the first
        // frame.
        Scan();
        EXPECT_EQ(Corn(), 95u); // inside the call, before any piece moves
        // A case without legs has nothing to wait for and must have paid already; the others must
        // still owe the full amount.
        EXPECT_EQ(Soft(), c.legs.empty() ? expected : 0u);
        Watch(6.0);
        EXPECT_EQ(legs, c.legs);
        EXPECT_EQ(Soft(), expected);
        EXPECT_EQ(Corn(), 95u);
        EXPECT_EQ(Flying(), 0u);
        const bool toCounter = std::any_of(
            legs.begin(), legs.end(), [](const Leg& leg) { return leg.kind == Leg::ToCounter; });
        EXPECT_EQ(bar->shown > 0, toCounter); // the counter shows as an icon flies to it
    }
}

// Two transactions run side by side and their legs mix, so they are told apart afterwards by where
// they lead. Only the send heads for the stack destination with its own offset; the exchange's
// senders go to the raised destination.
TEST_F(CurrencyTransactionsTest, TheSplitFormsTakeTheSameRoutesPieceByPiece) {
    CurrencyTransactions::SendCurrency(CurrencyAnimation::CharacterAndUI,
                                       Params({"Corn", 0}, {"Soft", 2}), FeedbackFlags::None,
                                       FeedbackFlags::None);
    CurrencyTransactions::AnimationExchange(CurrencyAnimation::CharacterStackAndUI,
                                            Params({"Corn", 2}, {"Soft", 5}), FeedbackFlags::None,
                                            FeedbackFlags::None, FeedbackFlags::None);
    Scan();
    Watch(6.0);
    std::vector<Leg> sends;
    std::vector<Leg> others;
    for (const Leg& leg : legs) {
        (leg.kind == Leg::Sender && leg.to == SDOwn ? sends : others).push_back(leg);
    }
    EXPECT_EQ(sends, std::vector<Leg>(2, Leg{Leg::Sender, SO, SDOwn}));
    EXPECT_EQ(std::count(others.begin(), others.end(), Leg{Leg::Sender, SO, D}), 2);
    EXPECT_EQ(std::count(others.begin(), others.end(), Leg{Leg::Drop, Ground, Ground}), 2);
    // The send delivers 2 Soft in two pieces. The exchange pays 5 for each of its two Corn pieces,
    // so 12 Soft arrive in total.
    EXPECT_EQ(Soft(), 2u + 2u * 5u);
    // The send is given 0 Corn but still costs 2, because its pieces debit what they carry; the
    // exchange takes another 2.
    EXPECT_EQ(Corn(), 100u - 2u - 2u);
}

// ---- Split spawning, debits and credits over time ----

TEST_F(CurrencyTransactionsTest, SendCurrencyDebitsEachPieceAsItSpawnsAndCreditsItOnArrival) {
    // Records the time and size of each balance change. The listeners receive the new total, so
    // the amount is the difference from the last total seen, which they update as they go.
    std::vector<std::pair<double, std::uint64_t>> debits;
    std::vector<std::pair<double, std::uint64_t>> credits;
    std::uint64_t corn = Corn();
    std::uint64_t soft = Soft();
    Engine::Connection d =
        sender->onCurrencyChange.Connect([&](const std::string&, std::uint64_t value) {
            debits.emplace_back(Now(), corn - value);
            corn = value;
        });
    Engine::Connection r =
        receiver->onCurrencyChange.Connect([&](const std::string&, std::uint64_t value) {
            credits.emplace_back(Now(), value - soft);
            soft = value;
        });
    const double start = Now();
    // The sent amount only counts without animation: the sender loses what the pieces carry.
    CurrencyTransactions::SendCurrency(CurrencyAnimation::WorldAndCharacter,
                                       Params({"Corn", 999}, {"Soft", 25}), FeedbackFlags::None,
                                       FeedbackFlags::None);
    ASSERT_EQ(debits.size(), 1u); // the first piece inside the call
    EXPECT_EQ(debits[0].first, start);
    Advance(3.0);
    // 25 splits into ten pieces: 2 each leaves 5 over, and the first five pieces take one extra.
    const std::vector<std::uint64_t> pieces{3, 3, 3, 3, 3, 2, 2, 2, 2, 2};
    ASSERT_EQ(debits.size(), 10u);
    ASSERT_EQ(credits.size(), 10u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(debits[i].second, pieces[i]);
        EXPECT_EQ(credits[i].second, pieces[i]);
        // Pieces leave a tenth of a second apart, but spawning happens on frame boundaries, so a
        // departure may be one frame off. The flight check below allows two frames, as both of its
        // ends are rounded that way.
        EXPECT_NEAR(debits[i].first - start, 0.1 * static_cast<double>(i), 1.0 / 60.0 + 1e-6);
        // Each piece lands half a second after it left.
        EXPECT_NEAR(credits[i].first - debits[i].first, 0.5, 1.0 / 30.0 + 1e-6);
    }
    EXPECT_EQ(Corn(), 75u);
    EXPECT_EQ(Soft(), 25u);
}

// Covers the low end of the split: an amount below ten gives one piece per unit, and zero gives no
// piece at all.
TEST_F(CurrencyTransactionsTest, SmallAndEmptySends) {
    CurrencyTransactions::SendCurrency(CurrencyAnimation::WorldAndCharacter,
                                       Params({"Corn", 7}, {"Soft", 7}), FeedbackFlags::None,
                                       FeedbackFlags::None);
    Scan();
    Watch(2.0);
    EXPECT_EQ(legs, std::vector<Leg>(7, Leg{Leg::Sender, O, D})); // seven pieces of 1
    EXPECT_EQ(Soft(), 7u);
    EXPECT_EQ(Corn(), 93u);
    for (const CurrencyAnimation mode :
         {CurrencyAnimation::WorldAndUI, CurrencyAnimation::WorldAndCharacter,
          CurrencyAnimation::WorldAndCharacterStack, CurrencyAnimation::CharacterAndUI}) {
        // Connected inside the loop, so each mode starts from a count of zero. The 5 Corn in the
        // record must not be taken, since a send of 0 Soft has no piece to carry a debit, and the
        // sender's listeners must hear nothing.
        Testing::EventRecorder<const std::string&, std::uint64_t> changes(sender->onCurrencyChange);
        CurrencyTransactions::SendCurrency(mode, Params({"Corn", 5}, {"Soft", 0}),
                                           FeedbackFlags::None, FeedbackFlags::None);
        EXPECT_EQ(Flying(), 0u);
        Advance(1.0);
        EXPECT_EQ(changes.Count(), 0u);
    }
    EXPECT_EQ(Soft(), 7u);
}

// Separates the two prices by how the payment splits. 5 Corn travel as five pieces of 1, so paying
// 20 per piece or per unit gives 100 either way. 25 Corn travel as ten pieces, which gives 10 × 20
// = 200 per piece but 25 × 20 = 500 per unit.
TEST_F(CurrencyTransactionsTest, ExchangePaysPerPieceOrPerUnitSent) {
    struct Case {
        std::uint64_t sent;
        bool ratio;
        std::uint64_t paid;
    };
    for (const CurrencyAnimation mode :
         {CurrencyAnimation::WorldAndUI, CurrencyAnimation::WorldAndCharacter,
          CurrencyAnimation::WorldAndCharacterStack, CurrencyAnimation::CharacterAndUI,
          CurrencyAnimation::CharacterStackAndUI}) {
        for (const Case c :
             {Case{5, false, 100}, Case{5, true, 100}, Case{25, false, 200}, Case{25, true, 500}}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(mode) << " sent " << c.sent
                                            << (c.ratio ? " ratio" : ""));
            sender->SetCurrency("Corn", 100, FeedbackFlags::None);
            receiver->SetCurrency("Soft", 0, FeedbackFlags::None);
            CurrencyTransactions::AnimationExchange(
                mode, Params({"Corn", c.sent}, {"Soft", 20}, c.ratio), FeedbackFlags::None,
                FeedbackFlags::None, FeedbackFlags::None);
            Advance(6.0);
            EXPECT_EQ(Soft(), c.paid);
            EXPECT_EQ(Corn(), 100u - c.sent);
        }
    }
}

// The single-piece form takes all 25 Corn inside the call and sends one piece for them. Without
// the ratio it pays 20 once, where the split form would pay 20 for each of ten pieces.
TEST_F(CurrencyTransactionsTest, ExchangeOnceTakesEverythingFirstAndPaysOnce) {
    for (const bool ratio : {false, true}) {
        SCOPED_TRACE(ratio);
        sender->SetCurrency("Corn", 100, FeedbackFlags::None);
        receiver->SetCurrency("Soft", 0, FeedbackFlags::None);
        CurrencyTransactions::AnimationExchangeOnce(
            CurrencyAnimation::WorldAndCharacter, Params({"Corn", 25}, {"Soft", 20}, ratio),
            FeedbackFlags::None, FeedbackFlags::None, FeedbackFlags::None);
        EXPECT_EQ(Corn(), 75u);
        EXPECT_EQ(senders->ActiveCount(), 1u);
        Advance(3.0);
        EXPECT_EQ(Soft(), ratio ? 500u : 20u);
    }
}

// Both forms must pay 25 × 20 = 500 inside the call, with no time stepped. Soft is reset for each
// form but Corn is not, so the sender ends at 100 - 25 - 25 = 50.
TEST_F(CurrencyTransactionsTest, WithoutAnimationTheRatioStillCounts) {
    for (const bool once : {false, true}) {
        receiver->SetCurrency("Soft", 0, FeedbackFlags::None);
        const CurrencyExchangeParameters p = Params({"Corn", 25}, {"Soft", 20}, true);
        if (once) {
            CurrencyTransactions::AnimationExchangeOnce(CurrencyAnimation::None, p,
                                                        FeedbackFlags::None, FeedbackFlags::None,
                                                        FeedbackFlags::None);
        } else {
            CurrencyTransactions::AnimationExchange(CurrencyAnimation::None, p, FeedbackFlags::None,
                                                    FeedbackFlags::None, FeedbackFlags::None);
        }
        EXPECT_EQ(Soft(), 500u);
    }
    EXPECT_EQ(Corn(), 50u);
}

// 25 times a quarter of the largest value does not fit in 64 bits, so the product must stop at the
// maximum. The second send then checks the addition to a balance that is already full.
TEST_F(CurrencyTransactionsTest, ARatioPaymentSaturates) {
    CurrencyTransactions::AnimationExchangeOnce(
        CurrencyAnimation::None, Params({"Corn", 25}, {"Soft", Max / 4}, true), FeedbackFlags::None,
        FeedbackFlags::None, FeedbackFlags::None);
    EXPECT_EQ(Soft(), Max);
    CurrencyTransactions::SendCurrency(CurrencyAnimation::None, Params({"Corn", 1}, {"Soft", 5}),
                                       FeedbackFlags::None, FeedbackFlags::None);
    EXPECT_EQ(Soft(), Max); // adds saturate rather than wrap
}

// ---- Sides that are missing ----

TEST_F(CurrencyTransactionsTest, AnAbsentReceiverStillSeesEveryPieceAndTheSenderPays) {
    // The receiver is cleared in the record only; the inventory itself lives on, so its balance
    // can show that nothing reached it by another way.
    CurrencyExchangeParameters p = Params({"Corn", 25}, {"Soft", 20});
    p.receiverInventory = nullptr;
    CurrencyTransactions::AnimationExchange(CurrencyAnimation::WorldAndCharacter, p,
                                            FeedbackFlags::None, FeedbackFlags::None,
                                            FeedbackFlags::None);
    Scan();
    Watch(3.0);
    // Ten pieces go out and ten come back, which makes 20 sender legs even though nobody collects
    // the payment.
    EXPECT_EQ(std::count_if(legs.begin(), legs.end(),
                            [](const Leg& leg) { return leg.kind == Leg::Sender; }),
              20);
    EXPECT_EQ(Corn(), 75u);
    EXPECT_EQ(Soft(), 0u);

    // A destroyed receiver counts as absent; no sender only pays.
    p = Params({"Corn", 5}, {"Soft", 3});
    // The record is filled while the receiver still exists, so it refers to an inventory that is
    // then destroyed. From there on only Corn() may be read, because Soft() goes through the
    // destroyed object. With no sender in the record, Corn stays at 75.
    p.senderInventory = nullptr;
    Engine::Destroy(receiver->GetGameObject());
    CurrencyTransactions::SendCurrencyOnce(CurrencyAnimation::WorldAndCharacter, p,
                                           FeedbackFlags::None, FeedbackFlags::None);
    Advance(1.0);
    EXPECT_EQ(Corn(), 75u);
}

// The transaction must work from its own copy of the record. The amount, receiver and destination
// are all changed while the piece is in flight, and the original 3 Soft must still reach the
// original receiver.
TEST_F(CurrencyTransactionsTest, TheCallerMayReuseItsRecordAtOnce) {
    Inventory& other = GetEngine().CreateGameObject("Other").AddComponent<Inventory>();
    CurrencyExchangeParameters p = Params({"Corn", 5}, {"Soft", 3});
    CurrencyTransactions::SendCurrencyOnce(CurrencyAnimation::WorldAndCharacter, p,
                                           FeedbackFlags::None, FeedbackFlags::None);
    p.currencyReceived.amount = 50;
    p.receiverInventory = &other;
    p.destinationTarget = FollowingUtility(Vector3{-5, 0, 0});
    Advance(1.0);
    EXPECT_EQ(Soft(), 3u);
    EXPECT_EQ(other.GetCurrency("Soft"), 0u);
}

// The destination is destroyed ten frames in, about a sixth of a second into a half-second flight,
// so the outward piece is still on its way and the return leg has yet to read its start from that
// target.
TEST_F(CurrencyTransactionsTest, ADestroyedTargetStopsNothing) {
    CurrencyTransactions::AnimationExchangeOnce(
        CurrencyAnimation::WorldAndCharacter, Params({"Corn", 5}, {"Soft", 20}),
        FeedbackFlags::None, FeedbackFlags::None, FeedbackFlags::None);
    Scan();
    Step(10);
    Engine::Destroy(*destination);
    Watch(2.0);
    // The way back starts from the post's last known point.
    ASSERT_EQ(legs.size(), 2u);
    // The return starts at height 0 instead of the 0.5 of D: the remembered point is the target's
    // bare position, without the raise.
    EXPECT_EQ(legs[1], (Leg{Leg::Sender, Vector3{10, 0, 0}, O}));
    EXPECT_EQ(Soft(), 20u);
}

// ---- Feedback and messages ----

TEST_F(CurrencyTransactionsTest, GroundFeedbackPlaysAsEachReceivedPieceDrops) {
    // The cast is unchecked and relies on the game fixture having installed the silent player,
    // which keeps a list of the sounds played.
    auto& sound = static_cast<SilentSoundPlayer&>(Sounds::Player());
    const auto received = [&] {
        return std::count(sound.Played().begin(), sound.Played().end(), "CurrencyReceived");
    };
    CurrencyTransactions::AnimationExchange(CurrencyAnimation::CharacterAndUI,
                                            Params({"Corn", 3}, {"Soft", 1}), FeedbackFlags::None,
                                            FeedbackFlags::None, FeedbackFlags::Sound);
    EXPECT_EQ(received(), 0);
    // Three pieces leave at 0, 0.1 and 0.2 seconds and fly for half a second. At 0.55 the first
    // has landed and the second is due at 0.6, so exactly one sound has played.
    Advance(0.55);
    EXPECT_EQ(received(), 1);
    Advance(1.0);
    EXPECT_EQ(received(), 3);
    CurrencyTransactions::PlayWorldSpawnFeedbacks(FeedbackFlags::None, "Soft");
    EXPECT_EQ(received(), 3);
}

// 12 Corn split into two pieces of 2 and eight of 1, so both sizes appear in the log. Without the
// ratio the multiplier stays 20 per piece, and ten arrivals pay 200.
TEST_F(CurrencyTransactionsTest, TheStackExchangeReportsEachArrival) {
    CurrencyTransactions::AnimationExchange(CurrencyAnimation::WorldAndCharacterStack,
                                            Params({"Corn", 12}, {"Soft", 20}), FeedbackFlags::None,
                                            FeedbackFlags::None, FeedbackFlags::None);
    Advance(3.0);
    EXPECT_TRUE(
        GetLog().Contains("Spawn done: Corn = 2 mult=20 (is False)", Engine::LogLevel::Warning));
    EXPECT_TRUE(
        GetLog().Contains("Spawn done: Corn = 1 mult=20 (is False)", Engine::LogLevel::Warning));
    EXPECT_EQ(Soft(), 200u);
}

// ---- Money never lost ----

// A one-piece transaction of every mode: five Corn sent, paying 7 Soft or 20 Soft per Corn.
struct InFlightCase {
    const char* name;
    Op op;
    CurrencyAnimation mode;
    std::uint64_t expected;
};
const std::vector<InFlightCase> kInFlightCases = {
    {"SendWorldAndUI", Op::SendOnce, CurrencyAnimation::WorldAndUI, 7},
    {"SendWorldAndCharacter", Op::SendOnce, CurrencyAnimation::WorldAndCharacter, 7},
    {"SendStack", Op::SendOnce, CurrencyAnimation::WorldAndCharacterStack, 7},
    {"ExchangeWorldAndUI", Op::ExchangeOnce, CurrencyAnimation::WorldAndUI, 100},
    {"ExchangeWorldAndCharacter", Op::ExchangeOnce, CurrencyAnimation::WorldAndCharacter, 100},
    {"ExchangeStack", Op::ExchangeOnce, CurrencyAnimation::WorldAndCharacterStack, 100},
    {"ExchangeCharacterAndUI", Op::ExchangeOnce, CurrencyAnimation::CharacterAndUI, 100},
    {"ExchangeCharacterStackAndUI", Op::ExchangeOnce, CurrencyAnimation::CharacterStackAndUI, 100},
};
// Interruptions fall in every leg: the first flight, the drop, the flight to the counter.
constexpr double kInterruptTimes[] = {0.0, 0.3, 0.7, 1.2, 2.0, 2.8, 3.3, 4.2};

class InFlightTest : public CurrencyTransactionsTest {
protected:
    // Starts every case, interrupts it at every time, and checks that what was due is paid at
    // once (as the interruption ends) and only once (after the flights would have ended).
    void InterruptEveryFlight(const char* how, const std::function<void()>& interrupt) {
        // Crosses each case with each interruption time. The first Soft check follows the
        // interruption without a step in between, so a payment that waits for the next frame
        // fails; the second allows six more seconds for a duplicate to turn up.
        for (const InFlightCase& c : kInFlightCases) {
            for (const double after : kInterruptTimes) {
                SCOPED_TRACE(testing::Message() << c.name << " " << how << " after " << after);
                StartOnce(c);
                Advance(after);
                interrupt();
                EXPECT_EQ(Soft(), c.expected) << "paid now, not lost";
                Advance(6.0);
                EXPECT_EQ(Soft(), c.expected) << "and only once";
                EXPECT_EQ(Flying(), 0u);
            }
        }
    }

private:
    // Resets the receiver only. The sender's Corn runs down from case to case, so these tests
    // judge the payment and not the debit.
    void StartOnce(const InFlightCase& c) {
        receiver->SetCurrency("Soft", 0, FeedbackFlags::None);
        if (c.op == Op::SendOnce) {
            CurrencyTransactions::SendCurrencyOnce(c.mode, Params({"Corn", 5}, {"Soft", 7}),
                                                   FeedbackFlags::None, FeedbackFlags::None);
        } else {
            CurrencyTransactions::AnimationExchangeOnce(
                c.mode, Params({"Corn", 5}, {"Soft", 20}, true), FeedbackFlags::None,
                FeedbackFlags::None, FeedbackFlags::None);
        }
    }
};

TEST_F(InFlightTest, LeavingTheWorldPaysForEveryPieceInFlightAtOnce) {
    // Raising the event must empty the pools within the call. An exchange caught on its outward
    // leg has to pay at once too, without starting its return piece.
    InterruptEveryFlight("hidden", [this] {
        GameManager::hideAllPooledElements.Raise();
        EXPECT_EQ(Flying(), 0u);
    });
}

TEST_F(InFlightTest, ASavePaysForEveryPieceInFlightFirstAndThePiecesFlyOn) {
    InterruptEveryFlight("saved", [this] {
        // Counted before the save, because the save must neither recall pieces nor launch new
        // ones. Those still flying arrive later with their payment already made, which the check
        // after six seconds covers.
        const std::size_t flying = Flying();
        ApplicationManager::datas().SaveDatas();
        EXPECT_EQ(Flying(), flying) << "the pieces finish their flight";
    });
}

TEST_F(InFlightTest, PoolsDestroyedMidFlightPayWhatWasDue) {
    InterruptEveryFlight("destroyed", [this] {
        // Destroying the pools takes their pieces along, so the amount due has to be paid as they
        // go down, not on an arrival that will never come.
        for (Engine::Component* pool :
             std::initializer_list<Engine::Component*>{drops, senders, icons}) {
            Engine::Destroy(pool->GetGameObject());
        }
        Step(1);
        // The next case needs working pools, and Flying() reads these pointers, so they must be
        // replaced before the interruption returns.
        drops = &MakePool<WorldCurrencyDropPool, WorldCurrencyDrop>();
        senders = &MakePool<CurrencySenderPool, CurrencySender>();
        icons = &MakePool<WorldToUIFlyingCurrencyPool, WorldToUIFlyingCurrency>();
    });
}

// Money already taken and money still to be taken are treated differently. Pieces in flight pay
// when the event is raised, while pieces not yet spawned have cost nothing and carry on with the
// split.
TEST_F(CurrencyTransactionsTest, LeavingTheWorldMidSplitPaysWhatWasTakenAndTheRestFollows) {
    for (const bool exchange : {false, true}) {
        SCOPED_TRACE(exchange);
        sender->SetCurrency("Corn", 100, FeedbackFlags::None);
        receiver->SetCurrency("Soft", 0, FeedbackFlags::None);
        if (exchange) {
            CurrencyTransactions::AnimationExchange(
                CurrencyAnimation::WorldAndCharacter, Params({"Corn", 25}, {"Soft", 20}, true),
                FeedbackFlags::None, FeedbackFlags::None, FeedbackFlags::None);
        } else {
            CurrencyTransactions::SendCurrency(CurrencyAnimation::WorldAndUI,
                                               Params({"Corn", 0}, {"Soft", 25}),
                                               FeedbackFlags::None, FeedbackFlags::None);
        }
        // Pieces leave at 0, 0.1, 0.2 and 0.3 seconds, and the first would land at 0.5. The 12
        // Corn taken are worth 12 Soft in the send and 12 × 20 = 240 in the exchange.
        Advance(0.35);
        const std::uint64_t taken = 100 - Corn();
        EXPECT_EQ(taken, 12u); // four pieces of 3 so far, none arrived
        GameManager::hideAllPooledElements.Raise();
        EXPECT_EQ(Soft(), exchange ? taken * 20 : taken);
        // The split goes on after the travel; its pieces pay as they arrive.
        Advance(6.0);
        EXPECT_EQ(Corn(), 75u);
        EXPECT_EQ(Soft(), exchange ? 500u : 25u);
    }
}

TEST_F(CurrencyTransactionsTest, APieceItsDryPoolCannotGivePaysAtOnce) {
    // With growth switched off, the loop takes elements and never returns them until a single one
    // is left, so the split's first piece uses up the pool.
    senders->m_autoResize = false;
    while (senders->AvailableCount() > 1) {
        senders->GetElement(nullptr);
    }
    CurrencyTransactions::SendCurrency(CurrencyAnimation::WorldAndCharacter,
                                       Params({"Corn", 0}, {"Soft", 3}), FeedbackFlags::None,
                                       FeedbackFlags::None);
    EXPECT_EQ(Soft(), 0u); // the first piece flies
    // One frame past the second piece's departure. The first is still flying, so the 1 Soft can
    // only come from the piece that found the pool empty.
    Advance(0.1 + 1.0 / 60.0);
    EXPECT_EQ(Soft(), 1u); // the second had no piece to fly on
    Advance(1.0);
    EXPECT_EQ(Soft(), 3u);
    EXPECT_EQ(Corn(), 97u);
}

// The missing leg is the drop. The ten pieces are all debited and turned into icons inside the
// call, so neither the money nor the rest of the route is lost with the pool.
TEST_F(CurrencyTransactionsTest, WithoutItsPoolALegPaysAtOnceWithAWarning) {
    Engine::Destroy(drops->GetGameObject());
    Step();
    CurrencyTransactions::SendCurrency(CurrencyAnimation::WorldAndUI,
                                       Params({"Corn", 0}, {"Soft", 25}), FeedbackFlags::None,
                                       FeedbackFlags::None);
    EXPECT_TRUE(GetLog().Contains("no Tovel::WorldCurrencyDropPool in the scene",
                                  Engine::LogLevel::Warning));
    EXPECT_EQ(Corn(), 75u);
    EXPECT_EQ(icons->ActiveCount(), 10u); // straight to the counter
    Advance(1.5);
    EXPECT_EQ(Soft(), 25u);
}

TEST_F(CurrencyTransactionsTest, ADamagedModeMovesTheMoneyWithoutAnimation) {
    // 42 matches none of the modes used in these tests, as a damaged saved value might. The
    // exchange must act as it does for None: 5 Corn go and the plain amount of 20 is paid once,
    // not per piece, inside the call.
    CurrencyTransactions::AnimationExchange(static_cast<CurrencyAnimation>(42),
                                            Params({"Corn", 5}, {"Soft", 20}), FeedbackFlags::None,
                                            FeedbackFlags::None, FeedbackFlags::None);
    EXPECT_EQ(Corn(), 95u);
    EXPECT_EQ(Soft(), 20u);
    EXPECT_EQ(Flying(), 0u);
}

} // namespace
} // namespace Tovel
