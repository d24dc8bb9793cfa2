#include "sim_player.h"

#include "engine/core/log.h"
#include "engine/math/maths.h"
#include "engine/platform/atomic_file.h"
#include "game/ads/a_ads_agent.h"
#include "game/app/application_manager.h"
#include "game/app/currency_tally.h"
#include "game/app/game_app.h"
#include "game/data/upgrade_asset.h"
#include "game/world/level.h"
#include "game/world/player_afk.h"
#include "sim_rows.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace Tovel::Sim {

namespace {

// A run is soft-locked after this long without income or a purchase while it could buy.
constexpr int SoftLockMinutes = 10;

// Listens to the game's events for one run and measures it minute by minute.
class RunObserver {
public:
    explicit RunObserver(Engine::Engine& engine) : m_engine(engine) {
        m_tally.Start();
        m_connections.Add(ApplicationManager::onCurrencyChange.Connect(
            [this](const std::string& currency, std::uint64_t amount) {
                Amounts& amounts = m_amounts[currency];
                amounts.before = amounts.now;
                amounts.now = amount;
            }));
        // An addition lands saturated, never wrapped.
        m_connections.Add(ApplicationManager::onCurrencyAdded.Connect(
            [this](const std::string& currency, std::uint64_t value) {
                const Amounts& amounts = m_amounts[currency];
                if (amounts.now != Engine::Maths::SaturatingAdd(amounts.before, value)) {
                    Broken(currency, "adding " + std::to_string(value) + " to " +
                                         std::to_string(amounts.before) + " gave " +
                                         std::to_string(amounts.now));
                }
            }));
        m_connections.Add(UpgradeAsset::onUpgradeDone.Connect([this](const std::string& name) {
            m_boughtThisMinute = true;
            const UpgradeAsset* upgrade = ApplicationManager::assets().GetUpgradeAsset(name);
            Add("upgrade", name,
                upgrade != nullptr
                    ? std::to_string(upgrade->UpgradeLevel(ApplicationManager::datas()))
                    : "");
        }));
        m_connections.Add(Level::onWorldComplete.Connect([this] {
            const std::int32_t world = ApplicationManager::datas().currentWorldIndex();
            Add("world_complete", std::to_string(world), std::to_string(Now()));
        }));
        m_connections.Add(PlayerAFK::onPlayerStartAFK.Connect([this] { Add("idle", "", "1"); }));
        m_connections.Add(AAdsAgent::onAdAsked.Connect(
            [this](const std::string& placement) { Add("ad_asked", placement, "1"); }));
        m_connections.Add(AAdsAgent::onAdShown.Connect(
            [this](const std::string& placement) { Add("ad_shown", placement, "1"); }));
    }

    // At the end of each game minute: money held, gained and lost, the soft-lock watch and the
    // money ledger.
    void EndMinute() {
        if (!GameDatas::IsInitialized()) {
            return;
        }
        bool income = false;
        for (const auto& [currency, held] : ApplicationManager::datas().currencyDictionary()) {
            const std::uint64_t earned = Total(m_tally.earned(), currency);
            const std::uint64_t spent = Total(m_tally.spent(), currency);
            const std::uint64_t earnedNow =
                earned - std::exchange(m_earnedBefore[currency], earned);
            const std::uint64_t spentNow = spent - std::exchange(m_spentBefore[currency], spent);
            income = income || earnedNow > 0;
            Add("held", currency, std::to_string(held));
            Add("income", currency, std::to_string(earnedNow));
            Add("spent", currency, std::to_string(spentNow));
            // Every change of the saved money goes through the entry points, which the tally
            // hears: what it heard must add up to what is held.
            const std::uint64_t ledger = Total(m_tally.starting(), currency) + earned - spent;
            if (ledger != held && !m_ledgerBroken[currency]) {
                m_ledgerBroken[currency] = true;
                Broken(currency, "held " + std::to_string(held) +
                                     " but the changes heard add up "
                                     "to " +
                                     std::to_string(ledger));
            }
        }
        if (income || std::exchange(m_boughtThisMinute, false)) {
            m_stalledMinutes = 0;
            m_softLocked = false;
        } else if (++m_stalledMinutes >= SoftLockMinutes && !m_softLocked &&
                   SomethingAffordable()) {
            m_softLocked = true;
            m_everSoftLocked = true;
            Add("soft_lock", "", std::to_string(m_stalledMinutes));
        }
    }

    bool Failed() const { return m_failed || m_everSoftLocked; }
    const std::vector<Row>& Rows() const { return m_rows; }

private:
    struct Amounts {
        std::uint64_t before = 0;
        std::uint64_t now = 0;
    };

    static std::uint64_t Total(const CurrencyTally::Totals& totals, const std::string& currency) {
        const auto found = totals.find(currency);
        return found != totals.end() ? found->second : 0;
    }

    // An upgrade of the world the player could buy now.
    static bool SomethingAffordable() {
        const Level* level = Level::current();
        if (level == nullptr) {
            return false;
        }
        GameDatas& datas = ApplicationManager::datas();
        for (const UpgradeAsset* upgrade : level->upgradeAssets()) {
            if (upgrade == nullptr || upgrade->upgradeCurrencyAsset == nullptr ||
                (upgrade->maxUpgradeLevel >= 0 &&
                 upgrade->UpgradeLevel(datas) >= upgrade->maxUpgradeLevel)) {
                continue;
            }
            if (datas.GetCurrencyValue(upgrade->upgradeCurrencyAsset->name) >=
                upgrade->UpgradePrice(datas)) {
                return true;
            }
        }
        return false;
    }

    double Now() const { return m_engine.GetTime().GetUnscaledTime(); }
    void Add(std::string kind, std::string name, std::string value) {
        m_rows.push_back({Now(), std::move(kind), std::move(name), std::move(value)});
    }
    void Broken(const std::string& currency, const std::string& what) {
        m_failed = true;
        Add("invariant", currency, what);
    }

    Engine::Engine& m_engine;
    CurrencyTally m_tally;
    Engine::ConnectionList m_connections;
    std::map<std::string, Amounts, std::less<>> m_amounts;
    std::map<std::string, std::uint64_t, std::less<>> m_earnedBefore;
    std::map<std::string, std::uint64_t, std::less<>> m_spentBefore;
    std::map<std::string, bool, std::less<>> m_ledgerBroken;
    std::vector<Row> m_rows;
    int m_stalledMinutes = 0;
    bool m_boughtThisMinute = false;
    bool m_softLocked = false;
    bool m_everSoftLocked = false;
    bool m_failed = false;
};

} // namespace

int PlaySeed(const SeedRun& run) {
    // The run's own messages would drown the progress lines.
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    std::error_code ec;
    std::filesystem::remove_all(run.dataFolder, ec);
    CommandLineOptions options;
    options.headless = true;
    options.autoplay = true;
    options.seed = run.seed;
    options.seconds = run.hours * 3600.0;
    options.dataDir = run.dataFolder.string();
    options.contentDir = run.content.string();
    GameApp app(options);
    std::string error;
    if (!app.Prepare(error)) {
        std::fprintf(stderr, "seed %u: %s\n", run.seed, error.c_str());
        return 2;
    }
    RunObserver observer(app.GetEngine());
    const double frameTime = app.GetEngine().GetFrameTime();
    const auto minuteFrames = static_cast<long long>(std::llround(60.0 / frameTime));
    const auto totalFrames = static_cast<long long>(std::llround(*options.seconds / frameTime));
    for (long long done = 0; done < totalFrames;) {
        const long long frames = std::min(minuteFrames, totalFrames - done);
        app.RunHeadlessFrames(frames);
        done += frames;
        if (frames == minuteFrames) {
            observer.EndMinute();
        }
        std::printf("progress %.4f\n",
                    static_cast<double>(done) / static_cast<double>(totalFrames));
        std::fflush(stdout);
    }
    app.Finish();
    if (const Engine::FileWriteResult written =
            Engine::WriteFileAtomically(run.csvFile, FormatCsv(observer.Rows()));
        !written) {
        std::fprintf(stderr, "seed %u: cannot write %s: %s\n", run.seed, run.csvFile.c_str(),
                     written.error.c_str());
        return 2;
    }
    return observer.Failed() ? 1 : 0;
}

} // namespace Tovel::Sim
