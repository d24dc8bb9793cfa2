/*
 * Turns the JSON files of a content directory into a filled GameAssets, a ShopConfig or the
 * operation lists of the game data. Load goes in dependency order: currencies come before the
 * upgrades, trades and contents that name them, and upgrades before trades and levels. An Error
 * raised while reading an asset drops it or marks it unusable, while a Report leaves it in use.
 * Assets known by name are skipped when bad; those saved by position keep their slot. Load fills
 * the currency, upgrade and trade dictionaries on the way but does not call Initialize.
 */
#include "game/data/game_assets_loader.h"

#include "engine/core/log.h"
#include "game/data/json_object_reader.h"
#include "game/data/saved_datas.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

namespace Tovel {

namespace {

using nlohmann::json;

// Opens one file and hands its root object to `read`. When the file gives no content or its root
// is not an object, `read` is not called, so whatever it would have filled keeps its defaults and
// loading goes on with the next file.
template <typename F>
void WithFile(const std::filesystem::path& directory, std::string_view relative, F&& read) {
    const std::filesystem::path file = directory / relative;
    const std::optional<json> content = ReadJsonFile(file);
    if (!content) {
        return;
    }
    JsonObjectReader root(file.string(), {}, *content);
    if (!root.IsObject()) {
        root.Error({}, "expected an object");
        return;
    }
    read(root);
    // Must follow `read`, since a field counts as known only once the callback has had its chance
    // to ask for it.
    root.WarnUnknownFields();
}

// The asset when every field read well, else nothing (the asset is skipped).
template <typename T>
std::unique_ptr<T> KeepIfValid(const JsonObjectReader& reader, std::unique_ptr<T> asset) {
    // Failed covers the errors raised so far, so this has to be called after the last field and
    // the last check of the asset.
    if (reader.Failed()) {
        return nullptr;
    }
    return asset;
}

// Assets saved by their position (worlds, contents, plant visuals) keep it when bad: the asset
// stays, marked unusable, so the saved indices of every later one still point at it.
template <typename T>
std::unique_ptr<T> KeepInPlace(const JsonObjectReader& reader, std::unique_ptr<T> asset) {
    // Overwrites `usable` in both directions, and the result is never null, so callers can push it
    // without a test.
    asset->usable = !reader.Failed();
    return asset;
}

// A default-built placeholder for a list entry that could not be read at all; it holds the
// position so that later entries do not shift down by one.
template <typename T>
std::unique_ptr<T> Unusable() {
    auto asset = std::make_unique<T>();
    asset->usable = false;
    return asset;
}

// An operation list may name only what the class offers; another name is skipped when the list
// runs, and reported here as the slip of the pen it most likely is.
template <Engine::CallableByName T>
void ReadOperationNames(JsonObjectReader& r, std::string_view key, std::vector<std::string>& out) {
    if (!r.Read(key, out)) {
        return;
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The name stays in the list even when unknown. The path in the message carries its
        // position, so a bad first entry is shown as key[0].
        if (!T::GetCallRegistry().Has(out[i])) {
            r.Report(std::string(key) + "[" + std::to_string(i) + "]",
                     "unknown operation \"" + out[i] + "\" (it is skipped)");
        }
    }
}

void RequireName(JsonObjectReader& r, std::string_view key, std::string& out) {
    // The empty test runs only after a successful read, so a missing name gives one message and
    // not two.
    if (r.Require(key, out) && out.empty()) {
        r.Error(key, "must not be empty");
    }
}

void RequirePositive(JsonObjectReader& r, std::string_view key, float& out) {
    // Written as a negated comparison so that NaN is refused too; `out <= 0.0f` would let it
    // through.
    if (r.Require(key, out) && !(out > 0.0f)) {
        r.Error(key, "must be greater than 0");
    }
}

template <typename T>
void ReadNonNegative(JsonObjectReader& r, std::string_view key, T& out) {
    // The field is optional: when it is absent `out` keeps the caller's default and nothing is
    // reported.
    if (r.Read(key, out) && out < 0) {
        r.Error(key, "must not be negative");
    }
}

// Reported, not refused: the game draws an unknown shape as a grey disc and goes on.
void ReadSprite(JsonObjectReader& r, std::string_view key, SpriteDescription& out,
                const LookNames& looks, bool required = false) {
    // `required` concerns the sprite object as a whole. Once the object is there, its shape must
    // be named even if the sprite itself is optional, while the colour may be left out.
    r.ReadObject(
        key,
        [&](JsonObjectReader& sprite) {
            RequireName(sprite, "shape", out.shape);
            sprite.Read("color", out.color);
            // The check is skipped when the caller supplied no icon callback, and for an empty
            // shape, which RequireName has already reported.
            if (looks.icon && !out.shape.empty() && !looks.icon(out.shape)) {
                sprite.Report("shape", "unknown icon \"" + out.shape +
                                           "\" (it is drawn as a plain grey disc)");
            }
        },
        required);
}

// Reads the name of another asset and resolves it through `lookup`.
template <typename Asset, typename Lookup>
void ReadReference(JsonObjectReader& r, std::string_view key, const Asset*& out, bool required,
                   std::string_view kind, Lookup lookup) {
    // Absence is handled apart from a bad value: an optional reference may be left out, but one
    // that is present must name a known asset or it is an error. `out` is written only on success,
    // so otherwise it keeps what it held.
    if (r.Find(key) == nullptr) {
        if (required) {
            r.Error(key, "missing field");
        }
        return;
    }
    std::string name;
    if (!r.Read(key, name)) {
        return;
    }
    // The lookup sees only what has been indexed so far, so the referenced kind of asset must be
    // loaded and its dictionary built before this runs.
    const Asset* found = lookup(name);
    if (found == nullptr) {
        r.Error(key, "unknown " + std::string(kind) + " \"" + name + "\"");
        return;
    }
    out = found;
}

void ReadCurrencyReference(JsonObjectReader& r, std::string_view key, const CurrencyAsset*& out,
                           const GameAssets& assets, bool required) {
    ReadReference(r, key, out, required, "currency",
                  [&](std::string_view name) { return assets.GetCurrencyAsset(name); });
}

// The sprite and the colour are required, while the outline, the sound and the stack settings fall
// back to the defaults of CurrencyAsset. Returns null when any check failed.
std::unique_ptr<CurrencyAsset> ReadCurrency(JsonObjectReader& r, const LookNames& looks) {
    auto currency = std::make_unique<CurrencyAsset>();
    RequireName(r, "name", currency->name);
    r.Read("soundToPlay", currency->soundToPlay);
    ReadSprite(r, "sprite", currency->sprite, looks, true);
    ReadSprite(r, "outlineSprite", currency->outlineSprite, looks);
    r.Require("currencyColor", currency->currencyColor);
    r.Read("animationUseStackModel", currency->animationUseStackModel);
    r.Read("stackable", currency->stackable);
    r.Read("stackTemplate", currency->stackTemplate);
    r.Read("stackTemplateIs2DItem", currency->stackTemplateIs2DItem);
    return KeepIfValid(r, std::move(currency));
}

std::unique_ptr<UpgradeAsset> ReadUpgrade(JsonObjectReader& r, const GameAssets& assets,
                                          const LookNames& looks) {
    auto upgrade = std::make_unique<UpgradeAsset>();
    RequireName(r, "name", upgrade->name);
    // Works because Load rebuilds the dictionary after each kept upgrade. The first upgrade of a
    // name stays and the second is dropped; a name whose first holder was itself dropped is free
    // again.
    if (assets.GetUpgradeAsset(upgrade->name) != nullptr) {
        r.Error("name", "duplicate upgrade \"" + upgrade->name + "\"");
    }
    r.Require("upgradeDisplayName", upgrade->upgradeDisplayName);
    r.Read("upgradeColor", upgrade->upgradeColor);
    ReadSprite(r, "sprite", upgrade->sprite, looks);
    ReadSprite(r, "outlineSprite", upgrade->outlineSprite, looks);
    // With -1 meaning no limit, -1 and 0 pass and -2 is refused.
    if (r.Read("maxUpgradeLevel", upgrade->maxUpgradeLevel) && upgrade->maxUpgradeLevel < -1) {
        r.Error("maxUpgradeLevel", "must be -1 (no limit) or more");
    }
    ReadCurrencyReference(r, "upgradeCurrencyAsset", upgrade->upgradeCurrencyAsset, assets, true);
    r.Require("firstUpgradePrice", upgrade->firstUpgradePrice);
    RequirePositive(r, "priceMultiplier", upgrade->priceMultiplier);
    // A negative value would make a hose, a spray or a tank of negative size.
    if (r.Require("upgradeBaseValue", upgrade->upgradeBaseValue) &&
        upgrade->upgradeBaseValue < 0.0f) {
        r.Error("upgradeBaseValue", "must not be negative");
    }
    // Zero is refused for both multipliers, although the base value may be zero.
    RequirePositive(r, "upgradeValueMultiplier", upgrade->upgradeValueMultiplier);
    return KeepIfValid(r, std::move(upgrade));
}

std::unique_ptr<TradeAsset> ReadTrade(JsonObjectReader& r, const GameAssets& assets) {
    auto trade = std::make_unique<TradeAsset>();
    RequireName(r, "name", trade->name);
    // Same rule as for upgrades: the dictionary holds the trades kept so far, so the later
    // duplicate is the one dropped.
    if (assets.GetTradeAsset(trade->name) != nullptr) {
        r.Error("name", "duplicate trade \"" + trade->name + "\"");
    }
    ReadCurrencyReference(r, "baseCurrencyType", trade->baseCurrencyType, assets, true);
    ReadCurrencyReference(r, "currencyGivenType", trade->currencyGivenType, assets, true);
    // The only optional reference of a trade; when it is left out the pointer keeps its default.
    ReadReference(r, "upgradeAsset", trade->upgradeAsset, false, "upgrade",
                  [&](std::string_view name) { return assets.GetUpgradeAsset(name); });
    // The multiplier is reached through accessors, so it is read into a local that starts at the
    // trade's default and is then written back. A negative value is written back as well, but the
    // trade is then dropped by KeepIfValid.
    std::int32_t multiplier = trade->ValueMultiplier();
    ReadNonNegative(r, "m_valueMultiplier", multiplier);
    trade->SetValueMultiplier(multiplier);
    return KeepIfValid(r, std::move(trade));
}

// `type` is the info's, when it could be read.
std::unique_ptr<UnlockableContent> ReadContent(JsonObjectReader& r, const GameAssets& assets,
                                               const LookNames& looks,
                                               std::optional<UnlockableContentType> type) {
    // A content is returned even when bad, marked unusable. Its index and type are not set here
    // but by the `keep` step of ReadContentInfo, which knows the position.
    auto content = std::make_unique<UnlockableContent>();
    RequireName(r, "name", content->name);
    r.Require("displayName", content->displayName);
    r.Read("rarity", content->rarity);
    r.Read("claimType", content->claimType);
    r.Read("unlockFromCity", content->unlockFromCity);
    r.Read("itemRVCountPrice", content->itemRVCountPrice);
    // Must be read before the currency, because the next reference is required only when this
    // price is above zero: a price of 0 may omit the currency, a price of 50 may not.
    r.Read("price", content->price);
    // A content with a price must say in which currency.
    ReadCurrencyReference(r, "priceCurrency", content->priceCurrency, assets, content->price > 0);
    ReadSprite(r, "icon", content->icon, looks);
    ReadSprite(r, "iconOutline", content->iconOutline, looks);
    // An unknown look shows the default one (an outfit) or nothing (a haircut, an accessory).
    if (r.Read("contentToLoad", content->contentToLoad) && looks.content && type &&
        !content->contentToLoad.empty() && !looks.content(*type, content->contentToLoad)) {
        // Only reported, so the content stays usable. With an unreadable info type the look cannot
        // be checked and the test is skipped.
        r.Report("contentToLoad", "unknown " + std::string(EnumName(*type)) + " look \"" +
                                      content->contentToLoad + "\" (the default look is shown)");
    }
    r.Read("missionDetail", content->missionDetail);
    return KeepInPlace(r, std::move(content));
}

void ReadContentInfo(JsonObjectReader& r, GameAssets& assets, const LookNames& looks) {
    auto info = std::make_unique<UnlockableContentInfo>();
    RequireName(r, "name", info->name);
    // Kept apart from the info's own field, which holds a default even when reading failed; an
    // empty optional tells ReadContent and the duplicate test that the type is unknown.
    std::optional<UnlockableContentType> type;
    if (r.Require("unlockableContentType", info->unlockableContentType)) {
        type = info->unlockableContentType;
    }
    // Looks at the infos already stored. As failed infos are not stored, a second info of the same
    // type is accepted when the first one was bad.
    if (type && assets.GetUnlockableContentInfo(info->unlockableContentType) != nullptr) {
        r.Error("unlockableContentType",
                "second info of type " + std::string(EnumName(info->unlockableContentType)));
    }
    r.Read("unlockableContentInstantiationType", info->unlockableContentInstantiationType);
    ReadSprite(r, "tabIcon", info->tabIcon, looks);
    ReadCurrencyReference(r, "priceCurrency", info->priceCurrency, assets, true);
    ReadNonNegative(r, "firstBuyPrice", info->firstBuyPrice);
    ReadNonNegative(r, "classicBuyPrice", info->classicBuyPrice);
    // A bad content fails alone and keeps its place, so saved content indices stay right.
    const auto keep = [&](std::unique_ptr<UnlockableContent> content) {
        // The size before the push is the position the content is about to take, so the first gets
        // 0 and the third gets 2, even if the second is unusable.
        content->index = static_cast<std::int32_t>(info->unlockableContentArray.size());
        content->unlockableContentType = info->unlockableContentType;
        info->unlockableContentArray.push_back(std::move(content));
    };
    // Both callbacks go through `keep`, one for an entry that can be read as an object and one for
    // a placeholder, so the array stays aligned with the authored list.
    r.ForEachObject(
        "unlockableContentArray",
        [&](JsonObjectReader& element) { keep(ReadContent(element, assets, looks, type)); },
        [&] { keep(Unusable<UnlockableContent>()); });
    // The default content is the one at position 0, so a bad first entry refuses the whole info
    // even when later entries are fine.
    if (info->unlockableContentArray.empty() || !info->unlockableContentArray[0]->usable) {
        r.Error("unlockableContentArray", "needs at least the default content");
    }
    if (!r.Failed()) {
        // std::move is only a cast here: the type is read from `info` to choose the slot before
        // the assignment empties the pointer.
        assets.unlockableContentInfoArray[static_cast<std::size_t>(info->unlockableContentType)] =
            std::move(info);
    }
}

// The visual is never dropped, since its position in plantVisuals is its saved index; errors only
// mark it unusable.
std::unique_ptr<PlantVisualDescription> ReadPlantVisual(JsonObjectReader& r,
                                                        const LookNames& looks) {
    auto visual = std::make_unique<PlantVisualDescription>();
    RequireName(r, "name", visual->name);
    // A missing category and one that reads as None are both errors but get different messages.
    // Initialize groups the usable visuals by this value.
    if (r.Find("category") == nullptr) {
        r.Error("category", "missing field");
    } else if (r.ReadFlags("category", visual->category) &&
               visual->category == PlantVisualCategory::None) {
        r.Error("category", "must name at least one category");
    }
    RequireName(r, "model", visual->model);
    // An unknown model is only reported, so the visual remains usable, unlike a missing or empty
    // model name.
    if (looks.plantModel && !visual->model.empty() && !looks.plantModel(visual->model)) {
        r.Report("model",
                 "unknown plant model \"" + visual->model + "\" (it grows as the first model)");
    }
    r.Read("growthColor", visual->growthColor);
    r.Read("bloomColor", visual->bloomColor);
    return KeepInPlace(r, std::move(visual));
}

// Needs the currency and upgrade dictionaries. A level with errors is still returned, marked
// unusable, so that world indices do not move.
std::unique_ptr<LevelAsset> ReadLevel(JsonObjectReader& r, const GameAssets& assets) {
    auto level = std::make_unique<LevelAsset>();
    RequireName(r, "name", level->name);
    RequireName(r, "layout", level->layout);
    if (r.Read("currencyKeys", level->currencyKeys)) {
        for (std::size_t i = 0; i < level->currencyKeys.size(); ++i) {
            // An unknown currency key is reported but stays in the list and does not make the
            // level unusable, whereas an unknown upgrade below does.
            if (assets.GetCurrencyAsset(level->currencyKeys[i]) == nullptr) {
                r.Report("currencyKeys[" + std::to_string(i) + "]",
                         "unknown currency \"" + level->currencyKeys[i] + "\"");
            }
        }
    }
    std::vector<std::string> upgradeNames;
    // The names are read into a local list and resolved one by one, so the level's pointers follow
    // the authored order. An unknown name adds no pointer, which would shift the ones after it,
    // but its error also makes the level unusable.
    if (r.Require("m_upgradeAssets", upgradeNames)) {
        for (std::size_t i = 0; i < upgradeNames.size(); ++i) {
            if (const UpgradeAsset* upgrade = assets.GetUpgradeAsset(upgradeNames[i])) {
                level->upgradeAssets.push_back(upgrade);
            } else {
                r.Error("m_upgradeAssets[" + std::to_string(i) + "]",
                        "unknown upgrade \"" + upgradeNames[i] + "\"");
            }
        }
        // Counts the authored names and not the resolved ones, so three names with one unknown
        // give the unknown error alone.
        if (upgradeNames.size() < LevelAsset::RequiredUpgradeCount) {
            r.Error("m_upgradeAssets",
                    "needs at least 3 upgrades (pipe size, watering size, water reserve)");
        }
    }
    // Read into a local first, so a refused value leaves the level's default in place. A ratio of
    // 1 passes; 0 and 1.01 do not, nor does NaN, as its comparisons are false.
    float ratio = level->completionRatioToNextWorld;
    if (r.Read("completionRatioToNextWorld", ratio)) {
        if (ratio > 0.0f && ratio <= 1.0f) {
            level->completionRatioToNextWorld = ratio;
        } else {
            r.Error("completionRatioToNextWorld", "must be above 0 and at most 1");
        }
    }
    // Same pattern as the ratio, without an upper bound.
    float growth = level->globalTimeToGrowthMultiplier;
    if (r.Read("globalTimeToGrowthMultiplier", growth)) {
        if (growth > 0.0f) {
            level->globalTimeToGrowthMultiplier = growth;
        } else {
            r.Error("globalTimeToGrowthMultiplier", "must be greater than 0");
        }
    }
    r.Read("bloomCurrencyGain", level->bloomCurrencyGain);
    r.Read("bonusBloomCurrencyGain", level->bonusBloomCurrencyGain);
    return KeepInPlace(r, std::move(level));
}

// A preset waiting for its veil to be resolved. The file and path are copied because the error may
// be raised after the reader of that entry is gone.
struct PresetEntry {
    std::unique_ptr<ButtonColorPreset> preset;
    std::string veilName;
    std::string file;
    std::string path;
};

// Works in three steps, since a preset may name one that comes later in the list: read all
// entries, drop those whose veil cannot be resolved, then link the rest and hand them over.
void ReadButtonPresets(JsonObjectReader& root, GameAssets& assets) {
    std::vector<PresetEntry> entries;
    root.ForEachObject("buttonColorPresets", [&](JsonObjectReader& r) {
        auto preset = std::make_unique<ButtonColorPreset>();
        RequireName(r, "name", preset->name);
        r.Read("mainColor", preset->mainColor);
        r.Read("lightColor0", preset->lightColor0);
        r.Read("lightColor1", preset->lightColor1);
        r.Read("lightColor2", preset->lightColor2);
        r.Read("darkColor0", preset->darkColor0);
        r.Read("darkColor1", preset->darkColor1);
        r.Read("darkColor2", preset->darkColor2);
        r.Read("darkColor3", preset->darkColor3);
        r.Read("titleColor", preset->titleColor);
        r.Read("btnOutlineColor", preset->btnOutlineColor);
        r.Read("iconColor", preset->iconColor);
        r.Read("iconOutlineColor", preset->iconOutlineColor);
        std::string veil;
        r.Read("blackVeilColorPreset", veil);
        // Only presets without errors become entries, so naming a bad preset as veil counts as
        // naming an unknown one.
        if (!r.Failed()) {
            entries.push_back({std::move(preset), veil, r.File(), r.FieldPath({})});
        }
    });
    // A preset whose veil names no kept preset is dropped, which may in turn orphan another.
    bool dropped = true;
    // Repeats until a pass drops nothing. Say A names B and B names a missing C: the first pass
    // accepts A and drops B, the second drops A because B is gone, and the third finds nothing.
    // Each pass but the last removes one entry, so the loop ends.
    while (dropped) {
        dropped = false;
        // Rebuilt on each pass so that the name of a preset dropped in the previous one no longer
        // counts.
        std::set<std::string, std::less<>> names;
        for (const PresetEntry& entry : entries) {
            names.insert(entry.preset->name);
        }
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (!it->veilName.empty() && !names.contains(it->veilName)) {
                Engine::Log::Error(it->file + ": " + it->path +
                                   ".blackVeilColorPreset: unknown button colour preset \"" +
                                   it->veilName + "\"");
                // Erasing invalidates the iterator and makes `names` stale, so the scan stops here
                // and starts afresh.
                entries.erase(it);
                dropped = true;
                break;
            }
        }
    }
    // Linking finishes before any preset is moved out, because the search below reads the name of
    // each candidate through its pointer.
    for (PresetEntry& entry : entries) {
        if (entry.veilName.empty()) {
            continue;
        }
        const auto veil = std::find_if(entries.begin(), entries.end(), [&](const PresetEntry& e) {
            return e.preset->name == entry.veilName;
        });
        // The search cannot fail, as the loop above kept only presets whose veil is present; this
        // is why `veil` is not compared with end().
        entry.preset->blackVeilColorPreset = veil->preset.get();
    }
    // Moving the owning pointers does not move the presets themselves, so the veil links set above
    // stay valid.
    for (PresetEntry& entry : entries) {
        assets.buttonColorPresets.push_back(std::move(entry.preset));
    }
}

// Fills the plain settings of the registry straight into `assets`. There is no asset to drop here,
// so a bad field does not undo the ones already read.
void ReadRegistry(JsonObjectReader& r, GameAssets& assets, const LookNames& looks) {
    r.Read("audioMixer", assets.audioMixer);
    ReadOperationNames<GameAssets>(r, "initializeFunctions", assets.initializeFunctions);
    r.Read("feedbackPlus", assets.feedbackPlus);
    r.Read("feedbackOutOfWater", assets.feedbackOutOfWater);
    r.Read("feedbackNewWorld", assets.feedbackNewWorld);
    r.Read("feedbackCurrency", assets.feedbackCurrency);
    r.Read("rarityPrimaryColorArray", assets.rarityPrimaryColorArray);
    r.Read("raritySecondaryColorArray", assets.raritySecondaryColorArray);
    r.Read("rarityLightColorArray", assets.rarityLightColorArray);
    r.Read("minimapWaterColorArray", assets.minimapWaterColorArray);
    // The collectibles are optional: none authored means none.
    if (r.Find("collectibleAchievementAssetList") != nullptr) {
        // Each collectible has its own reader, so a bad one is left out while the others are kept.
        // Positions are not preserved; Initialize later finds collectibles by type.
        r.ForEachObject("collectibleAchievementAssetList", [&](JsonObjectReader& c) {
            CollectibleAchievementAsset collectible;
            c.Require("type", collectible.type);
            c.Read("collectible", collectible.collectible);
            ReadSprite(c, "Icon", collectible.Icon, looks);
            c.Read("description", collectible.description);
            if (!c.Failed()) {
                assets.collectibleAchievementAssetList.push_back(std::move(collectible));
            }
        });
    }
    r.Read("tutorialManagerTemplate", assets.tutorialManagerTemplate);
    r.Read("btnUpgradeTutoGO", assets.btnUpgradeTutoGO);
    r.Read("possibleQuests", assets.possibleQuests);
    // Buffs follow the same rule as collectibles: type and name are required, and a buff with an
    // error is left out of the list.
    r.ReadObject("vokGameAssets", [&](JsonObjectReader& vok) {
        vok.ForEachObject("buffAssetList", [&](JsonObjectReader& b) {
            BuffAsset buff;
            b.Require("type", buff.type);
            RequireName(b, "name", buff.name);
            ReadSprite(b, "sprite", buff.sprite, looks);
            ReadSprite(b, "outlineSprite", buff.outlineSprite, looks);
            if (!b.Failed()) {
                assets.vokGameAssets.buffAssetList.push_back(std::move(buff));
            }
        });
    });
}

} // namespace

// Always returns a registry, however many files or assets failed; problems show up in the messages
// and as absent or unusable entries.
std::unique_ptr<GameAssets> GameAssetsLoader::Load(const std::filesystem::path& contentDirectory,
                                                   const LookNames& looks) {
    auto assets = std::make_unique<GameAssets>();
    GameAssets& a = *assets;

    WithFile(contentDirectory, RegistryFile,
             [&](JsonObjectReader& r) { ReadRegistry(r, a, looks); });

    WithFile(contentDirectory, CurrenciesFile, [&](JsonObjectReader& r) {
        // Both lists are read by the same code and differ only in the field name and in the vector
        // that receives the currencies.
        for (const auto& entry :
             {std::pair{"mainCurrencyAssetList", &a.mainCurrencyAssetList},
              std::pair{"secondaryCurrencyAssetList", &a.secondaryCurrencyAssetList}}) {
            auto* list = entry.second;
            r.ForEachObject(entry.first, [&](JsonObjectReader& c) {
                if (auto currency = ReadCurrency(c, looks)) {
                    list->push_back(std::move(currency));
                }
            });
        }
    });
    // Needed before the next files are read: until it runs, no currency name resolves and upgrades
    // and trades would be refused as naming an unknown currency. It runs outside the callback, so
    // it happens even when the file could not be read.
    a.BuildCurrencyDictionary();

    WithFile(contentDirectory, UpgradesFile, [&](JsonObjectReader& r) {
        r.ForEachObject("upgrades", [&](JsonObjectReader& u) {
            if (auto upgrade = ReadUpgrade(u, a, looks)) {
                a.upgradeAssets.push_back(std::move(upgrade));
                // Rebuilt after each kept upgrade so that the next one can be checked for a
                // duplicate name and the trades and levels below can resolve theirs.
                a.BuildUpgradeAndTradeDictionaries();
            }
        });
    });

    WithFile(contentDirectory, TradesFile, [&](JsonObjectReader& r) {
        r.ForEachObject("trades", [&](JsonObjectReader& t) {
            if (auto trade = ReadTrade(t, a)) {
                a.tradeAssets.push_back(std::move(trade));
                // Makes this trade visible to the duplicate check of the next one.
                a.BuildUpgradeAndTradeDictionaries();
            }
        });
    });

    WithFile(contentDirectory, ContentsFile, [&](JsonObjectReader& r) {
        r.ForEachObject("unlockableContentInfoArray",
                        [&](JsonObjectReader& info) { ReadContentInfo(info, a, looks); });
        // Runs after all infos are read, so a type counts as present if any of its infos was
        // valid. The error is a message only: the slot stays null and loading continues.
        for (const EnumEntry<UnlockableContentType>& type : kUnlockableContentTypeNames) {
            if (a.GetUnlockableContentInfo(type.value) == nullptr) {
                r.Error("unlockableContentInfoArray",
                        "no valid info of type " + std::string(type.name));
            }
        }
    });

    WithFile(contentDirectory, PlantsFile, [&](JsonObjectReader& r) {
        // One push for each entry, good or bad, keeps positions in plantVisuals equal to those in
        // the file.
        r.ForEachObject(
            "plantVisuals",
            [&](JsonObjectReader& p) { a.plantVisuals.push_back(ReadPlantVisual(p, looks)); },
            [&] { a.plantVisuals.push_back(Unusable<PlantVisualDescription>()); });
    });

    WithFile(contentDirectory, LevelsFile, [&](JsonObjectReader& r) {
        // The world list is private to GameAssets; GameAssetsLoader is its friend but the free
        // functions above are not, so ReadLevel returns the level and the push happens here.
        r.ForEachObject(
            "gameLevels", [&](JsonObjectReader& l) { a.gameLevels.push_back(ReadLevel(l, a)); },
            [&] { a.gameLevels.push_back(Unusable<LevelAsset>()); });
        r.Read("captureLevels", a.captureLevels);
    });

    // The presets refer only to each other, so this file does not depend on the ones before it.
    WithFile(contentDirectory, ButtonPresetsFile,
             [&](JsonObjectReader& r) { ReadButtonPresets(r, a); });

    return assets;
}

// Independent of Load: it needs no registry and returns the default configuration when the file
// cannot be read.
ShopConfig GameAssetsLoader::LoadShopConfig(const std::filesystem::path& contentDirectory) {
    ShopConfig config;
    WithFile(contentDirectory, ShopConfigFile, [&](JsonObjectReader& r) {
        r.Read("categoryCount", config.categoryCount);
        // The list may be left out. Entries are added without looking at Failed, so each one read
        // as an object keeps its place, with the default category if none was given.
        if (r.Find("shopInfos") != nullptr) {
            r.ForEachObject("shopInfos", [&](JsonObjectReader& s) {
                ShopInfos infos;
                s.Read("category", infos.category);
                config.shopInfos.push_back(std::move(infos));
            });
        }
    });
    return config;
}

// Reads only the names of the operations and calls none of them; both lists stay as built when the
// file cannot be read.
GameDatasFunctions
GameAssetsLoader::LoadGameDatasFunctions(const std::filesystem::path& contentDirectory) {
    GameDatasFunctions functions;
    WithFile(contentDirectory, GameDatasFile, [&](JsonObjectReader& r) {
        // The two lists are checked against different classes, so a name that only SavedDatas
        // offers is reported if it appears in the first list.
        ReadOperationNames<GameDatas>(r, "initializeFunctions", functions.initializeFunctions);
        ReadOperationNames<SavedDatas>(r, "updateDataFunctions", functions.updateDataFunctions);
    });
    return functions;
}

} // namespace Tovel
