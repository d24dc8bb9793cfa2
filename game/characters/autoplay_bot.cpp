/*
 * Plays the game by itself by feeding a scripted joystick and pressing popup buttons. Each Update
 * answers popups, then follows one errand (a pad, an ad offer, an interact spot, a trade post or a
 * task), or refills the water, or walks to a plant. ChooseErrand sets one errand handle while none
 * is set, and RunErrand steers to it and clears it when it is over, stuck or too slow. Errands and
 * plants share the steering and the progress fields, so each new goal calls ResetProgress. Spots
 * that were given up go on a timed skip list which the choosers consult.
 */
#include "game/characters/autoplay_bot.h"

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "game/ads/offer_ad_behaviour.h"
#include "game/ads/offer_ad_event.h"
#include "game/app/a_scene_manager.h"
#include "game/app/application_manager.h"
#include "game/app/game_manager.h"
#include "game/characters/character.h"
#include "game/characters/character_movement.h"
#include "game/characters/task_worker.h"
#include "game/data/currency_asset.h"
#include "game/data/trade_asset.h"
#include "game/data/upgrade_asset.h"
#include "game/economy/upgrade_purchase.h"
#include "game/screens/ad_popup.h"
#include "game/screens/gdpr_popup.h"
#include "game/screens/interact_popup.h"
#include "game/screens/main_scene_prompts.h"
#include "game/screens/upgrade_popup.h"
#include "game/ui/a_ui_manager.h"
#include "game/world/choice_interact_behaviour.h"
#include "game/world/interact_area.h"
#include "game/world/interact_behaviour.h"
#include "game/world/level.h"
#include "game/world/plant.h"
#include "game/world/task_behaviour.h"
#include "game/world/trade_behaviour.h"
#include "game/world/water_source.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

namespace Tovel {

namespace {

// Seconds without getting closer before a plant or spot is given up for a while.
constexpr double GiveUpSeconds = 4.0;
// A skipped spot becomes eligible again after this time, so something that blocked the way only
// briefly does not rule it out for good.
constexpr double SkipSeconds = 15.0;
// An errand that never ends (a trade that never starts, a task someone else holds).
constexpr double ErrandSeconds = 30.0;
// Limits the search for errands, which walks the level's children several times, to about two a
// second.
constexpr double ErrandCheckSeconds = 0.5;
// After an errand, while plants wait for water, the bot waters this long before the next one
// (unless it carries goods worth a trip): fields with many spots would otherwise keep it busy
// away from the plants.
constexpr double WateringSeconds = 15.0;
// Where the nozzle is, ahead of the player's centre.
constexpr float HandReach = 0.45f;
// How close to a spot's centre the bot stops: well inside the zone, so the glide after the
// release does not carry it out.
constexpr float SpotStop = 0.3f;

// Drops the height, so that distances and directions are measured on the ground.
Engine::Vector3 Flat(Engine::Vector3 v) {
    return {v.x, 0.0f, v.z};
}

// A zone without a sphere collider counts as one of radius 1.
float ZoneRadius(const Engine::Component& zone) {
    const auto* sphere = zone.GetComponent<Engine::SphereCollider>();
    return sphere != nullptr ? sphere->GetRadius() : 1.0f;
}

std::uint64_t Held(std::string_view currency) {
    return ApplicationManager::datas().GetCurrencyValue(currency);
}

// How far beyond the hose's end a plant can still be watered from.
float WateringReach(const WaterSource& source) {
    const Engine::SphereCollider* watering = source.m_wateringCollider.Get();
    // With a radius of 1 the reach is 2 * 1 + 0.45 = 2.45: the whole sphere lies ahead of the
    // nozzle, so its far side is a diameter away.
    const float radius = watering != nullptr ? watering->GetRadius() : 1.0f;
    return radius * 2.0f + HandReach;
}

// The upgrade's price when it has a currency; none otherwise.
std::optional<std::pair<std::string, std::uint64_t>> PriceOf(const UpgradeAsset& upgrade) {
    if (upgrade.upgradeCurrencyAsset == nullptr) {
        return std::nullopt;
    }
    return std::pair{upgrade.upgradeCurrencyAsset->name,
                     upgrade.UpgradePrice(ApplicationManager::datas())};
}

// Goods the player carries: every stackable currency.
std::uint64_t GoodsHeld() {
    std::uint64_t total = 0;
    for (const auto& asset : ApplicationManager::assets().secondaryCurrencyAssetList) {
        total += Held(asset->name);
    }
    return total;
}

UI::AUIManager* SceneUI() {
    ASceneManager* scene = ApplicationManager::currentSceneManager();
    return scene != nullptr ? scene->UI() : nullptr;
}

// The current level's T with the lowest score (any ordered value); those scored none are left
// out.
template <typename T, typename Score>
T* Best(Score&& score) {
    const Level* level = Level::current();
    if (level == nullptr) {
        return nullptr;
    }
    // Scores are compared with a strict less-than, so among equal scores the first one found
    // stays.
    T* best = nullptr;
    // The score type is an optional and starts empty, so the first candidate with a score is taken
    // whatever its value.
    std::invoke_result_t<Score, const T&> bestScore;
    for (T* candidate : level->GetGameObject().FindAllInChildren<T>()) {
        const auto value = score(*candidate);
        if (value && (!bestScore || *value < *bestScore)) {
            bestScore = value;
            best = candidate;
        }
    }
    return best;
}

} // namespace

Plant* AutoplayBot::target() const {
    return m_target.Get();
}

TaskBehaviour* AutoplayBot::task() const {
    return m_task.Get();
}

TradeBehaviour* AutoplayBot::post() const {
    return m_post.Get();
}

InteractArea* AutoplayBot::pad() const {
    return m_pad.Get();
}

OfferAdBehaviour* AutoplayBot::offer() const {
    return m_offer.Get();
}

void AutoplayBot::Awake() {
    // Buying waits for the pad's own popup event. The check on m_pad makes the bot ignore popups
    // from pads it merely walks over during another errand, and m_padServed tells RunErrand that
    // this visit has had its purchases.
    m_popupConnection = InteractArea::onUpgradePopupShouldShow.Connect(
        [this](const std::vector<const UpgradeAsset*>& offered) {
            const InteractArea* area = m_pad.Get();
            if (area != nullptr && area->m_interactType == InteractArea::Type::Upgrade) {
                BuyFromPad(offered);
                m_padServed = true;
            }
        });
}

void AutoplayBot::OnDestroy() {
    // The event is static and its handler captures this, so the connection must not outlive the
    // bot.
    m_popupConnection.Disconnect();
}

bool AutoplayBot::PlantsOutOfReach() const {
    const WaterSource* source = WaterSource::Current();
    const Level* level = Level::current();
    if (source == nullptr || level == nullptr) {
        return false;
    }
    // Measured from the rope's start, not from the player. A rope of 10 with a watering radius of
    // 1 reaches 12.45, and an unbloomed plant beyond that counts as out of reach.
    const float reach = source->maxRopeDistance + WateringReach(*source);
    const Engine::Vector3 ropeStart = source->ropeStartPosition();
    for (const Plant* plant : level->GetGameObject().FindAllInChildren<Plant>()) {
        if (!plant->bloomed() &&
            Flat(plant->GetTransform().GetPosition() - ropeStart).Magnitude() > reach) {
            return true;
        }
    }
    return false;
}

// Builds the shopping list that purchases, sales and upgrade videos are all based on: at most one
// upgrade per currency, sorted by urgency.
std::vector<const UpgradeAsset*> AutoplayBot::WantedUpgrades() const {
    const Level* level = Level::current();
    if (level == nullptr || level->upgradeAssets().empty()) {
        return {};
    }
    const GameDatas& datas = ApplicationManager::datas();
    // The level's first upgrade is treated as the pipe, the one that lengthens the reach.
    const UpgradeAsset* pipe = level->upgradeAssets().front();
    // Once every unbloomed plant is in reach, or the pipe has no level left, the pipe drops out of
    // the list altogether.
    const bool reachFirst =
        pipe != nullptr && pipe->UpgradeLeft(datas) && PriceOf(*pipe) && PlantsOutOfReach();
    // The cheapest of each currency, the pipe standing alone for its own while reach is short.
    std::vector<const UpgradeAsset*> wanted;
    for (const UpgradeAsset* upgrade : level->upgradeAssets()) {
        // The null test comes first because the others dereference the upgrade, and the PriceOf
        // test makes the unchecked dereferences of its result below valid.
        if (upgrade == nullptr || !upgrade->UpgradeLeft(datas) || !PriceOf(*upgrade) ||
            (upgrade == pipe && !reachFirst)) {
            continue;
        }
        const auto [currency, price] = *PriceOf(*upgrade);
        const auto same = std::find_if(wanted.begin(), wanted.end(), [&](const UpgradeAsset* w) {
            return PriceOf(*w)->first == currency;
        });
        if (same == wanted.end()) {
            // The pipe replaces any entry of its currency and is never replaced itself. With reach
            // short, a pipe at 50 beats another upgrade at 20; between two others the one at 20
            // wins.
            wanted.push_back(upgrade);
        } else if (*same != pipe && (upgrade == pipe || price < PriceOf(**same)->second)) {
            *same = upgrade;
        }
    }
    // The pipe first while reach is short, then the one nearest to affordable.
    const auto missing = [&](const UpgradeAsset* upgrade) {
        const auto [currency, price] = *PriceOf(*upgrade);
        const std::uint64_t held = Held(currency);
        // Pairs compare their first member first and false sorts before true, so a pipe lacking
        // 300 still precedes an upgrade lacking nothing. The test before the subtraction keeps the
        // unsigned difference from wrapping when more is held than the price.
        return std::pair{upgrade != pipe, price > held ? price - held : std::uint64_t{0}};
    };
    std::sort(wanted.begin(), wanted.end(), [&](const UpgradeAsset* a, const UpgradeAsset* b) {
        return missing(a) < missing(b);
    });
    return wanted;
}

std::string AutoplayBot::NeededCurrency() const {
    // The currency of the wanted upgrade that lacks the least. Blooms pay the pipe's currency
    // anyway, so sales go where a small sum completes a purchase.
    std::string needed;
    // Starts at the maximum so that the first shortfall found is taken. Unlike the order of
    // WantedUpgrades, the pipe has no priority here.
    std::uint64_t least = std::numeric_limits<std::uint64_t>::max();
    for (const UpgradeAsset* upgrade : WantedUpgrades()) {
        const auto [currency, price] = *PriceOf(*upgrade);
        const std::uint64_t held = Held(currency);
        // Upgrades already affordable are passed over, since a sale would not bring them closer.
        // With one lacking 40 and another lacking 10, the second one's currency is chosen.
        if (held < price && price - held < least) {
            least = price - held;
            needed = currency;
        }
    }
    return needed;
}

const UpgradeAsset* AutoplayBot::NextUpgrade() const {
    const std::vector<const UpgradeAsset*> wanted = WantedUpgrades();
    return wanted.empty() ? nullptr : wanted.front();
}

void AutoplayBot::BuyFromPad(const std::vector<const UpgradeAsset*>& offered) {
    // Each level bought may change what helps most (the reach grows, prices rise).
    for (bool bought = true; bought;) {
        bought = false;
        for (const UpgradeAsset* upgrade : WantedUpgrades()) {
            // Only upgrades this pad offers are tried, even if something else is wanted more.
            if (std::find(offered.begin(), offered.end(), upgrade) != offered.end() &&
                UpgradePurchase::CanAfford(*upgrade) &&
                UpgradePurchase::Buy(*upgrade) == UpgradePurchase::Result::Bought) {
                bought = true;
                // The list being walked was built before the purchase, so it is left at once and
                // built anew.
                break;
            }
        }
    }
}

bool AutoplayBot::WorldDone() const {
    const Level* level = Level::current();
    // The level's own completion flag is required in each case; the plant counts alone are not
    // enough to leave.
    if (level == nullptr || !level->isCompleted) {
        return false;
    }
    if (level->bloomedPlantCount() >= level->totalPlantCount()) {
        return true;
    }
    // Plants left that no upgrade will ever reach do not hold the bot back.
    const UpgradeAsset* pipe =
        level->upgradeAssets().empty() ? nullptr : level->upgradeAssets().front();
    // Needs a player, which Update has checked before any errand is chosen. Without a water source
    // the reach is unknown, so the world does not count as done.
    const WaterSource* source = WaterSource::Current();
    // While the pipe can still be upgraded, a distant plant may yet come into reach, so the bot
    // stays. After that the world is done when ChooseTarget finds no plant to water.
    return (pipe == nullptr || !pipe->UpgradeLeft(ApplicationManager::datas())) &&
           source != nullptr &&
           ChooseTarget(GameManager::player()->GetTransform().GetPosition(),
                        WateringReach(*source)) == nullptr;
}

InteractArea* AutoplayBot::FindPad(bool nextWorld) const {
    const InteractArea::Type type =
        nextWorld ? InteractArea::Type::WorldSwap : InteractArea::Type::Upgrade;
    return Best<InteractArea>([&](const InteractArea& area) -> std::optional<int> {
        if (area.m_interactType != type || !area.IsUnlocked() || !Reachable(area) ||
            IsSkipped(area)) {
            return std::nullopt;
        }
        // A constant score makes Best return the first pad that qualifies; its distance plays no
        // part.
        return 0;
    });
}

bool AutoplayBot::IsSkipped(const Engine::Component& spot) const {
    const double now = GetTime().GetTime();
    return std::any_of(m_skipped.begin(), m_skipped.end(), [&](const Skipped& skipped) {
        // Expired entries may still be in the list, so the time is compared as well as the spot.
        return skipped.spot.Get() == &spot && skipped.until > now;
    });
}

void AutoplayBot::Skip(Engine::Component& spot) {
    const double now = GetTime().GetTime();
    // Clearing expired entries and those whose spot is gone here keeps the list from growing over
    // a long session.
    std::erase_if(m_skipped, [now](const Skipped& s) { return s.until <= now || !s.spot; });
    m_skipped.push_back({Engine::Handle<Engine::Component>(&spot), now + SkipSeconds});
}

// Tells for an interact spot whether it has something to take now: a collectible while it is
// active, a choice giver while it can trigger. Other kinds are never wanted. RunErrand uses the
// same test to see that a visit is over.
bool AutoplayBot::Wanted(const AInteractBehaviour& spot) {
    if (dynamic_cast<const CollectibleInteractBehavior*>(&spot) != nullptr) {
        return spot.GetGameObject().IsActiveInHierarchy();
    }
    const auto* giver = dynamic_cast<const ChoiceInteractBehaviour*>(&spot);
    return giver != nullptr && giver->CanTrigger();
}

InteractPopup* AutoplayBot::FindInteractPopup() {
    UI::AUIManager* ui = SceneUI();
    return ui != nullptr ? ui->GetPopup<InteractPopup>() : nullptr;
}

// Called at the top of Update, before the checks for a player and a loaded level, so the consent
// popup is accepted even while the level is not ready.
void AutoplayBot::AnswerConsent() {
    UI::AUIManager* ui = SceneUI();
    const auto* prompts =
        ui != nullptr ? ui->GetGameObject().GetComponent<MainScenePrompts>() : nullptr;
    GDPRPopup* consent = prompts != nullptr ? prompts->m_gdprPopup.Get() : nullptr;
    if (consent != nullptr && consent->GetGameObject().IsActiveSelf()) {
        consent->OnAcceptButtonClicked();
    }
}

AInteractBehaviour* AutoplayBot::ChooseInteractSpot(Engine::Vector3 playerPosition) const {
    const Level* level = Level::current();
    // Without the popup a spot offers nothing to take.
    if (level == nullptr || FindInteractPopup() == nullptr) {
        return nullptr;
    }
    AInteractBehaviour* best = nullptr;
    // Starting at the detour limit rather than at infinity rules out spots farther away without a
    // separate test.
    float bestDistance = DetourDistance;
    for (AInteractBehaviour* spot :
         level->GetGameObject().FindAllInChildren<AInteractBehaviour>()) {
        const PlayerTrigger* zone = spot->m_interactPlayerTrigger.Get();
        // Reach and distance belong to the trigger zone, where the player has to stand, but
        // skipping is recorded on the spot itself, as RunErrand does.
        if (zone == nullptr || !Wanted(*spot) || IsSkipped(*spot) || !Reachable(*zone)) {
            continue;
        }
        const float distance =
            Flat(zone->GetTransform().GetPosition() - playerPosition).Magnitude();
        if (distance < bestDistance) {
            best = spot;
            bestDistance = distance;
        }
    }
    return best;
}

void AutoplayBot::AnswerInteractPopup() {
    InteractPopup* popup = FindInteractPopup();
    // Runs on each Update while the popup is up, so a popup that cannot be clicked yet is simply
    // tried again later.
    if (popup == nullptr || !popup->GetGameObject().IsActiveSelf() || !popup->CanClick()) {
        return;
    }
    if (auto* choices = dynamic_cast<InteractChoiceUI*>(popup->interactUI())) {
        // The choice panel has a click flag of its own besides the popup's.
        if (!choices->CanClick) {
            return;
        }
        // The rewarded option when a video is there, else the free one.
        const IInteractEvent* event = popup->InteractEvent();
        const bool video = event != nullptr && VideoWanted(event->GetInteractBtnEventName());
        if (video) {
            // The next video is put off before the click, so the pace holds however the video
            // ends.
            m_nextVideoAt = GetTime().GetTime() + RewardedVideoSeconds;
        }
        choices->OnOptionClicked(video ? 0 : 1);
    } else if (dynamic_cast<CollectibleInteractEvent*>(popup->InteractEvent()) != nullptr) {
        popup->OnClickNormalBtn();
    }
}

OfferAdBehaviour* AutoplayBot::ChooseOffer(Engine::Vector3 playerPosition) const {
    const Level* level = Level::current();
    if (level == nullptr) {
        return nullptr;
    }
    for (OfferAdBehaviour* offer : level->GetGameObject().FindAllInChildren<OfferAdBehaviour>()) {
        const PlayerTrigger* zone = offer->m_adPlayerTrigger.Get();
        // The first offer that passes is taken, not the nearest: they are all within the detour
        // limit, so any of them is close enough.
        if (zone != nullptr && !offer->isTriggered() && !IsSkipped(*offer) && Reachable(*zone) &&
            Flat(zone->GetTransform().GetPosition() - playerPosition).Magnitude() <
                DetourDistance) {
            return offer;
        }
    }
    return nullptr;
}

void AutoplayBot::AnswerAdPopup() {
    UI::AUIManager* ui = SceneUI();
    AdPopup* popup = ui != nullptr ? ui->GetPopup<AdPopup>() : nullptr;
    if (popup == nullptr || !popup->GetGameObject().IsActiveSelf() || !popup->CanClick() ||
        popup->AdEvent() == nullptr) {
        return;
    }
    // The placement name is taken from the event, so availability is asked for the very offer on
    // screen.
    const std::string placement = popup->AdEvent()->GetAdBtnEventName();
    const auto shown = [](const Engine::Handle<UI::PushButton>& button) {
        const UI::PushButton* b = button.Get();
        // Tested in the hierarchy, so a button under a hidden parent counts as not shown.
        return b != nullptr && b->GetGameObject().IsActiveInHierarchy();
    };
    // The order sets the preference: the free reward, then the interstitial, then a rewarded video
    // if one can be watched, and refusal last. If none applies the popup stays and is looked at
    // again on the next Update.
    if (shown(popup->m_fakeRvBtn)) {
        popup->OnClickFreeRVBtn();
    } else if (shown(popup->m_interBtn)) {
        popup->OnClickInterBtn();
    } else if (shown(popup->m_rewardedBtn) &&
               ApplicationManager::CanWatchRewardedVideo(placement)) {
        // An offer in the world is rare: it is taken whatever the pace of the other videos.
        m_nextVideoAt = GetTime().GetTime() + RewardedVideoSeconds;
        popup->OnClickRVBtn();
    } else if (shown(popup->m_noThanksBtn)) {
        popup->OnClickNoThanksBtn();
    }
}

bool AutoplayBot::VideoWanted(const std::string& placement) const {
    // Both the pace and the availability must allow it; the pace is shared by popups and upgrade
    // rows.
    return GetTime().GetTime() >= m_nextVideoAt &&
           ApplicationManager::CanWatchRewardedVideo(placement);
}

const UpgradeAsset* AutoplayBot::VideoUpgrade() const {
    const UpgradeAsset* next = NextUpgrade();
    // A video is considered only for the top wanted upgrade, and only while it cannot be paid for;
    // an affordable one is bought instead.
    if (next == nullptr || !ApplicationManager::isAdsEnabled() ||
        UpgradePurchase::CanAfford(*next) ||
        !VideoWanted(std::string(ProgressBarUpgrader::RewardedPlacementPrefix) + next->name)) {
        return nullptr;
    }
    return next;
}

// Presses the video button in the upgrade's row. Returns true only when the press was made; on
// false the visit to the pad goes on and RunErrand tries again.
bool AutoplayBot::WatchUpgradeVideo(const UpgradeAsset& upgrade) {
    UI::AUIManager* ui = SceneUI();
    UpgradePopup* popup = ui != nullptr ? ui->GetPopup<UpgradePopup>() : nullptr;
    if (popup == nullptr || !popup->GetGameObject().IsActiveSelf()) {
        return false;
    }
    for (const Engine::Handle<ProgressBarUpgrader>& entry : popup->m_gameUpgrades) {
        ProgressBarUpgrader* row = entry.Get();
        const UI::PushButton* video = row != nullptr ? row->m_rvUpgradeButton.Get() : nullptr;
        if (row == nullptr || row->upgradeAsset() != &upgrade || video == nullptr ||
            !video->GetGameObject().IsActiveInHierarchy()) {
            continue;
        }
        // The right row was found but is not ready, so the search ends here rather than going on
        // to other rows.
        if (!row->CanClick()) {
            return false;
        }
        m_nextVideoAt = GetTime().GetTime() + RewardedVideoSeconds;
        row->OnClickRVUpgradeBtn();
        return true;
    }
    return false;
}

bool AutoplayBot::Reachable(const Engine::Component& zone) const {
    const WaterSource* source = WaterSource::Current();
    if (source == nullptr) {
        return false;
    }
    // Leaves a margin inside the zone's edge. With a rope of 10 and a zone of radius 1 the limit
    // is 10 + 1 - 0.3 - 0.2 = 10.5, so at the rope's end the player stands 0.5 inside the zone.
    const float leash = source->maxRopeDistance + ZoneRadius(zone) - SpotStop - 0.2f;
    return Flat(zone.GetTransform().GetPosition() - source->ropeStartPosition()).Magnitude() <=
           leash;
}

Plant* AutoplayBot::ChooseTarget(Engine::Vector3 playerPosition, float reach) const {
    const WaterSource* source = WaterSource::Current();
    if (source == nullptr) {
        return nullptr;
    }
    const bool canBonusBloom = ApplicationManager::config().game.canBonusBloom;
    const Engine::Vector3 ropeStart = source->ropeStartPosition();
    return Best<Plant>([&](const Plant& plant) -> std::optional<float> {
        // A bloomed plant is worth watering again only where the config allows bonus blooms and
        // its cooldown has run out.
        const bool wantsWater =
            !plant.bloomed() || (canBonusBloom && plant.bonusGrowthCooldown() <= 0.0f);
        const Engine::Vector3 position = plant.GetTransform().GetPosition();
        // The range is measured from the rope's start, while the score below uses the distance
        // from the player: the first says whether the plant can be watered, the second how long
        // the walk is. An unbloomed plant 30 away scores 30 and beats a bloomed one 2 away at
        // 1002.
        if (!plant.isInit() || IsSkipped(plant) || !wantsWater ||
            Flat(position - ropeStart).Magnitude() > source->maxRopeDistance + reach) {
            return std::nullopt;
        }
        // Unbloomed plants first; among equals, the nearest.
        return Flat(position - playerPosition).Magnitude() + (plant.bloomed() ? 1000.0f : 0.0f);
    });
}

bool AutoplayBot::TakenByOther(const TaskBehaviour& task) {
    const Character* worker = task.activeCharacter();
    // A worker that yields to the player does not block the task, so the bot may walk up and take
    // over.
    return worker != nullptr && worker != GameManager::player() &&
           !TaskWorker::YieldsToPlayer(worker);
}

TaskBehaviour* AutoplayBot::ChooseTask(Engine::Vector3 playerPosition) const {
    return Best<TaskBehaviour>([&](const TaskBehaviour& task) -> std::optional<float> {
        // Lets a task that is not Ready be chosen after all when its present worker would give
        // way.
        const bool yielded = TaskWorker::YieldsToPlayer(task.activeCharacter());
        // A spot without a work time is never done: not worth the walk.
        if (task.taskOnlyForAI || !(task.TaskFullTime() > 0.0f) ||
            (task.TaskStatus() != TaskBehaviour::TaskState::Ready && !yielded) ||
            TakenByOther(task) || !Reachable(task) || IsSkipped(task)) {
            return std::nullopt;
        }
        return Flat(task.GetTransform().GetPosition() - playerPosition).Magnitude();
    });
}

// Only trades whose goods the player carries count towards a post's score, since the others would
// pay nothing on this visit.
TradeBehaviour* AutoplayBot::ChoosePost(Engine::Vector3 playerPosition) const {
    // The post paying what the wanted upgrades need; else the one paying what the player has
    // least of, so every currency gets earned; the nearer one among equals.
    const std::string needed = NeededCurrency();
    return Best<TradeBehaviour>(
        [&](const TradeBehaviour& post) -> std::optional<std::tuple<bool, std::uint64_t, float>> {
            if (!post.PlayerHasGoods() || !Reachable(post) || IsSkipped(post)) {
                return std::nullopt;
            }
            // The maximum means that no trade with carried goods has been seen; otherwise the
            // smallest amount held among the paid currencies remains.
            std::uint64_t paidHeld = std::numeric_limits<std::uint64_t>::max();
            bool paysNeeded = false;
            for (const TradeAsset* trade : post.m_tradeList) {
                if (trade != nullptr && trade->currencyGivenType != nullptr &&
                    trade->baseCurrencyType != nullptr && Held(trade->baseCurrencyType->name) > 0) {
                    paidHeld = std::min(paidHeld, Held(trade->currencyGivenType->name));
                    paysNeeded = paysNeeded || trade->currencyGivenType->name == needed;
                }
            }
            // Compared from left to right, with false before true: a post paying the needed
            // currency wins even if 500 of it are held and it is farther away than a post paying a
            // currency the player has none of.
            return std::tuple{!paysNeeded, paidHeld,
                              Flat(post.GetTransform().GetPosition() - playerPosition).Magnitude()};
        });
}

// Picks the next errand by priority: pad, offer, interact spot, then trade post or task. Choosing
// one drops the plant target and restarts the errand and progress clocks; if nothing suits, the
// plant target is kept and watering goes on.
void AutoplayBot::ChooseErrand(Engine::Vector3 playerPosition) {
    const double now = GetTime().GetTime();
    if (now < m_nextErrandCheck) {
        return;
    }
    // Goods worth a trip cut the watering spell short.
    if (now < m_wateringUntil && GoodsHeld() < SellThreshold) {
        return;
    }
    m_nextErrandCheck = now + ErrandCheckSeconds;
    InteractArea* pad = nullptr;
    // The last world's pad leads back to the first: the bot stays.
    const bool nextWorldExists =
        ApplicationManager::assets().GetLevel(ApplicationManager::datas().currentWorldIndex() +
                                              1) != nullptr;
    // Leaving comes before spending: once the world is done, wanted upgrades no longer send the
    // bot to an upgrade pad.
    if (nextWorldExists && WorldDone()) {
        pad = FindPad(true);
    } else {
        const std::vector<const UpgradeAsset*> wanted = WantedUpgrades();
        const bool affordable =
            std::any_of(wanted.begin(), wanted.end(), [](const UpgradeAsset* upgrade) {
                return UpgradePurchase::CanAfford(*upgrade);
            });
        // A video is the fallback, used when none of the wanted upgrades can be paid for.
        const bool forVideo = !affordable && VideoUpgrade() != nullptr;
        if (affordable || forVideo) {
            // Without an unlocked, reachable pad this stays null, and the search goes on with the
            // other kinds of errand.
            pad = FindPad(false);
        }
        m_padForVideo = pad != nullptr && forVideo;
    }
    if (pad != nullptr) {
        m_pad = pad;
        // Cleared here so that a popup from an earlier visit does not end this one.
        m_padServed = false;
        m_target.Reset();
        m_errandSince = now;
        ResetProgress();
        return;
    }
    if (OfferAdBehaviour* offer = ChooseOffer(playerPosition)) {
        m_offer = offer;
        m_target.Reset();
        m_errandSince = now;
        ResetProgress();
        return;
    }
    if (AInteractBehaviour* spot = ChooseInteractSpot(playerPosition)) {
        // The handle holds the spot, not its zone, because RunErrand needs it to test whether
        // there is still something to take.
        m_interactSpot = spot;
        m_target.Reset();
        m_errandSince = now;
        ResetProgress();
        return;
    }
    // Looked for before the post because having no task is itself a reason to sell, even when few
    // goods are carried.
    TaskBehaviour* task = ChooseTask(playerPosition);
    TradeBehaviour* post = nullptr;
    // A selling round goes on from post to post until the stack is empty, so goods that no
    // wanted upgrade needs are sold too.
    if (task == nullptr || m_sellingRound || GoodsHeld() >= SellThreshold) {
        post = ChoosePost(playerPosition);
    }
    // The round ends on the first search that finds no post; until then it overrides the
    // threshold, even when a task is available.
    m_sellingRound = post != nullptr;
    // When both were found the post wins, since it was looked for only for a reason to sell.
    if (post != nullptr) {
        m_post = post;
    } else if (task != nullptr) {
        m_task = task;
    } else {
        return;
    }
    m_target.Reset();
    m_errandSince = now;
    ResetProgress();
}

// Returns true while the errand holds the steering. On false Update goes on at once to refilling
// or watering, so no frame is lost between the two.
bool AutoplayBot::RunErrand(Engine::Vector3 playerPosition) {
    AInteractBehaviour* interact = m_interactSpot.Get();
    OfferAdBehaviour* offer = m_offer.Get();
    // One errand is set at a time, and the branches below test in this same order. Interact spots
    // and offers are approached through their trigger zones, because that is where the player must
    // stand.
    Engine::Component* spot =
        m_task     ? static_cast<Engine::Component*>(m_task.Get())
        : m_post   ? static_cast<Engine::Component*>(m_post.Get())
        : interact ? static_cast<Engine::Component*>(interact->m_interactPlayerTrigger.Get())
        : offer    ? static_cast<Engine::Component*>(offer->m_adPlayerTrigger.Get())
                   : static_cast<Engine::Component*>(m_pad.Get());
    // The spot or its zone may have been destroyed during the walk; dropping the errand lets a new
    // one be chosen.
    if (spot == nullptr) {
        ClearErrand();
        return false;
    }
    bool over = false;
    if (TaskBehaviour* task = m_task.Get()) {
        // A task is also left when a worker that does not yield has taken it.
        over = task->TaskStatus() == TaskBehaviour::TaskState::Done || TakenByOther(*task);
    } else if (TradeBehaviour* post = m_post.Get()) {
        // Both conditions are needed: with the stack empty a last trade may still be running, and
        // leaving early would break it off.
        over = !post->PlayerHasGoods() &&
               post->TradeStatus() == TradeBehaviour::TradeState::WaitingForTrade;
    } else if (interact != nullptr) {
        over = !Wanted(*interact);
    } else if (offer != nullptr) {
        over = offer->isTriggered();
    } else {
        // The next-world pad ends the errand by taking the player away; a visit for a video
        // ends once the video is asked for, or when nothing is left to ask it for.
        if (m_padServed && m_padForVideo) {
            const UpgradeAsset* upgrade = VideoUpgrade();
            // The wish for a video stays set until the button is pressed or VideoUpgrade finds
            // nothing to ask for, so a row that is not ready yet keeps the bot on the pad.
            m_padForVideo = upgrade != nullptr && !WatchUpgradeVideo(*upgrade);
        }
        over = m_padServed && !m_padForVideo;
    }
    const double now = GetTime().GetTime();
    // Steering continues after arrival too, which brings the player back if it drifts off the
    // spot.
    const float distance =
        SteerTowards(playerPosition, spot->GetTransform().GetPosition(), SpotStop);
    // Standing on the spot while work or a trade runs is not being stuck, so progress is judged
    // only outside the stop distance.
    const bool stuck = distance > SpotStop && Stuck(distance);
    // An errand that has just ended is not put on the skip list, even if it took longer than 30
    // seconds.
    if (!over && (stuck || now - m_errandSince > ErrandSeconds)) {
        // What is skipped must be the object the choosers test: the interact spot or the offer,
        // not its zone. For tasks, posts and pads the two are the same.
        Skip(interact != nullptr ? static_cast<Engine::Component&>(*interact)
             : offer != nullptr  ? static_cast<Engine::Component&>(*offer)
                                 : *spot);
        over = true;
    }
    if (over) {
        ClearErrand();
        // The joystick is released so that the player does not keep walking in the last direction.
        Steer(std::nullopt);
        const WaterSource* source = WaterSource::Current();
        // The watering spell starts only if a plant wants water now; otherwise the next errand
        // need not wait.
        if (source != nullptr && ChooseTarget(playerPosition, WateringReach(*source)) != nullptr) {
            m_wateringUntil = now + WateringSeconds;
        }
        return false;
    }
    return true;
}

// Clears all five handles, since a single one left set would count as a running errand.
// m_sellingRound is left alone: a round spans several posts.
void AutoplayBot::ClearErrand() {
    m_padForVideo = false;
    m_task.Reset();
    m_post.Reset();
    m_pad.Reset();
    m_interactSpot.Reset();
    m_offer.Reset();
}

void AutoplayBot::ResetProgress() {
    m_targetSince = GetTime().GetTime();
    // The maximum makes the first distance measured count as progress, so a new goal does not
    // inherit the old one's record.
    m_bestDistance = std::numeric_limits<float>::max();
}

bool AutoplayBot::Stuck(float distance) {
    const double now = GetTime().GetTime();
    // An approach counts only when it beats the best by more than 0.05. From a best of 5.0, 4.97
    // changes nothing while 4.94 restarts the clock, so jitter against an obstacle does not pass
    // for progress.
    if (distance < m_bestDistance - 0.05f) {
        m_bestDistance = distance;
        m_targetSince = now;
        return false;
    }
    // Relies on SteerTowards having run first this frame: with the joystick released the bot is
    // standing on purpose and is not stuck.
    return m_steering.has_value() && now - m_targetSince > GiveUpSeconds;
}

float AutoplayBot::SteerTowards(Engine::Vector3 playerPosition, Engine::Vector3 point,
                                float stopDistance) {
    const Engine::Vector3 to = Flat(point - playerPosition);
    const float distance = to.Magnitude();
    // Also keeps the division below valid: stop distances are positive, so a zero distance never
    // gets that far.
    if (distance <= stopDistance) {
        Steer(std::nullopt);
    } else {
        const Engine::Vector3 n = to / distance;
        // The ground's x and z become the joystick's two axes, at full length whatever the
        // distance.
        Steer(Engine::Vector2{n.x, n.z});
    }
    return distance;
}

// The one place that feeds the joystick, so m_steering matches what was last fed; no direction
// means released.
void AutoplayBot::Steer(std::optional<Engine::Vector2> direction) {
    m_steering = direction;
    Engine::InputSystem::Of(GetEngine()).FeedScriptedJoystick(direction);
}

void AutoplayBot::OnDisable() {
    // Update does not run while the bot is disabled, so a held direction has to be released here.
    if (m_steering) {
        Steer(std::nullopt);
    }
}

void AutoplayBot::Update() {
    // The order matters: popups are answered before movement, a running errand comes before
    // refilling, and plants get what time is left.
    AnswerConsent();
    Character* player = GameManager::player();
    WaterSource* source = WaterSource::Current();
    if (player == nullptr || source == nullptr || !GameManager::levelLoaded) {
        // Releases the joystick once when the player, the water or the level goes away, rather
        // than on each frame of waiting.
        if (m_steering) {
            Steer(std::nullopt);
        }
        return;
    }
    const Engine::Vector3 position = player->GetTransform().GetPosition();

    // Back to the zone when dry, and stay until full; errands go on with the reserve empty.
    if (source->WaterAmount() <= 0.0f) {
        // The flag holds between the two limits. With a maximum of 100 it is set at 0 and stays
        // set at 1 or 99 until 100 is reached; without it the bot would leave the zone with the
        // first drops.
        m_refilling = true;
    } else if (source->WaterAmount() >= source->maxWaterAmount) {
        m_refilling = false;
    }
    AnswerInteractPopup();
    AnswerAdPopup();
    const auto onErrand = [this] {
        return m_task || m_post || m_pad || m_interactSpot || m_offer;
    };
    // An empty reserve stops new errands from being chosen, but one already under way is finished
    // first.
    if (!onErrand() && !m_refilling) {
        ChooseErrand(position);
    }
    if (onErrand() && RunErrand(position)) {
        return;
    }
    if (m_refilling) {
        // The plant is chosen afresh after the refill, from where the player then stands.
        m_target.Reset();
        // Once refilling has begun the stop distance widens from 0.2 to 10, so the bot stands
        // still where the water flows instead of pressing on to the centre.
        SteerTowards(position, source->refillCenter(), source->refilling() ? 10.0f : 0.2f);
        return;
    }

    const Engine::SphereCollider* watering = source->m_wateringCollider.Get();
    const float reach = watering != nullptr ? watering->GetRadius() : 1.0f;
    Plant* target = m_target.Get();
    // A plant is kept until it has bloomed and its bonus cooldown is running, even if another
    // comes nearer, so the bot does not waver between two.
    const bool done =
        target == nullptr || (target->bloomed() && target->bonusGrowthCooldown() > 0.0f);
    if (done) {
        target = ChooseTarget(position, WateringReach(*source));
        m_target = target;
        ResetProgress();
    }
    // The search is repeated on the next Update, so the bot sets off as soon as a plant wants
    // water.
    if (target == nullptr) {
        Steer(std::nullopt);
        return;
    }
    // Stand so that the plant sits in the middle of the watering sphere ahead of the nozzle.
    const float distance =
        SteerTowards(position, target->GetTransform().GetPosition(), reach + HandReach);
    // While the bot stands in range and waters, the joystick is released and Stuck stays false, so
    // a slow plant is not given up; only a blocked walk is. With the target cleared, the next
    // Update picks another plant.
    if (Stuck(distance)) {
        Skip(*target);
        m_target.Reset();
    }
}

} // namespace Tovel
