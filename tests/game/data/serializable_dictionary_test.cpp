/*
 * Exercises the insertion-ordered dictionaries used for saved data, mostly through
 * CurrenciesSaves. Live entries and the public keys and values lists are separate:
 * OnBeforeSerialize fills the lists from the entries, and OnAfterDeserialize rebuilds the entries
 * from the lists. Rebuilding returns an optional message, empty on success, and the failing cases
 * here also expect an empty dictionary. KeysInOrder iterates over the dictionary, so it checks the
 * live entries and not the lists.
 */
#include "game/data/saved_datas.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace Tovel {
namespace {

std::vector<std::string> KeysInOrder(const CurrenciesSaves& dictionary) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : dictionary) {
        keys.push_back(key);
    }
    return keys;
}

TEST(SerializableDictionary, EnumeratesAndStoresInInsertionOrder) {
    CurrenciesSaves currencies;
    EXPECT_TRUE(currencies.Add("Soft", 5));
    EXPECT_TRUE(currencies.Add("Gem", 1));
    EXPECT_TRUE(currencies.Add("Apple", 9));
    EXPECT_FALSE(currencies.Add("Gem", 100)) << "adding a present key changes nothing";
    currencies.Set("Soft", 6); // a replaced value keeps its place
    EXPECT_EQ(KeysInOrder(currencies), (std::vector<std::string>{"Soft", "Gem", "Apple"}));

    EXPECT_TRUE(currencies.Remove("Soft"));
    EXPECT_FALSE(currencies.Remove("Soft"));
    // The removed key comes back at the end, not in its old first place. GetOrAdd starts the new
    // entry at 0, so += 2 gives 2; a leftover 6 would have given 8.
    currencies.GetOrAdd("Soft") += 2;
    EXPECT_EQ(KeysInOrder(currencies), (std::vector<std::string>{"Gem", "Apple", "Soft"}));
    ASSERT_NE(currencies.Find("Apple"), nullptr) << "the index follows the entries it moved";
    EXPECT_EQ(*currencies.Find("Apple"), 9u);
    EXPECT_EQ(*currencies.Find("Soft"), 2u);
    EXPECT_EQ(currencies.Find("Wood"), nullptr);

    // The lists are parallel: index i in both belongs to one entry, so Gem, Apple, Soft must line
    // up with 1, 9, 2.
    currencies.OnBeforeSerialize();
    EXPECT_EQ(currencies.keys, (std::vector<std::string>{"Gem", "Apple", "Soft"}));
    EXPECT_EQ(currencies.values, (std::vector<std::uint64_t>{1, 9, 2}));
}

TEST(SerializableDictionary, RebuildsFromStoredListsInListOrder) {
    CurrenciesSaves currencies;
    currencies.Add("Old", 1);
    // Filling the lists by hand plays the part of a loader. "Old" exists only as a live entry, and
    // the maximum value shows that the whole 64-bit range survives.
    currencies.keys = {"Wood", "Soft"};
    currencies.values = {std::numeric_limits<std::uint64_t>::max(), 3};
    EXPECT_EQ(currencies.OnAfterDeserialize(), std::nullopt);
    EXPECT_EQ(KeysInOrder(currencies), (std::vector<std::string>{"Wood", "Soft"}));
    EXPECT_EQ(*currencies.Find("Wood"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_FALSE(currencies.ContainsKey("Old")) << "the dictionary is cleared first";
}

// Builds the same mismatch for each dictionary type. The key branch is chosen at compile time
// because each braced list only suits its own key type.
template <typename D>
std::optional<std::string> ThreeKeysTwoValues() {
    D dictionary;
    dictionary.values.resize(2);
    if constexpr (std::is_same_v<typename D::KeyType, Engine::Vector3>) {
        dictionary.keys = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    } else if constexpr (std::is_same_v<typename D::KeyType, std::string>) {
        dictionary.keys = {"a", "b", "c"};
    } else {
        dictionary.keys = {1, 2, 3};
    }
    std::optional<std::string> error = dictionary.OnAfterDeserialize();
    // Not even the two keys that do have a value are kept.
    EXPECT_EQ(dictionary.Count(), 0u);
    return error;
}

TEST(SerializableDictionary, UnequalListsFailWithTheirCountsAndTypeNames) {
    const std::string tail = " after deserialization. Something may not be serializable. ";
    EXPECT_EQ(ThreeKeysTwoValues<CurrenciesSaves>(),
              "CurrenciesSaves: 3 keys and 2 values" + tail + "(String, UInt64)");
    EXPECT_EQ(ThreeKeysTwoValues<LocalNotifications>(),
              "LocalNotifications: 3 keys and 2 values" + tail + "(String, Int32)");
    EXPECT_EQ(ThreeKeysTwoValues<UnlockedSkinAccessories>(),
              "UnlockedSkinAccessories: 3 keys and 2 values" + tail + "(String, SkinList)");
    EXPECT_EQ(ThreeKeysTwoValues<CurrentSkinAccessories>(),
              "CurrentSkinAccessories: 3 keys and 2 values" + tail + "(String, String)");
    EXPECT_EQ(ThreeKeysTwoValues<PlantsDatasByPos>(),
              "PlantsDatasByPos: 3 keys and 2 values" + tail + "(Vector3, PlantsDatas)");
    EXPECT_EQ(ThreeKeysTwoValues<UnlockableDictionaryIndex_ClaimCount>(),
              "UnlockableDictionaryIndex_ClaimCount: 3 keys and 2 values" + tail +
                  "(Int32, Int32)");
}

TEST(SerializableDictionary, RepeatedKeyIsAnError) {
    UpgradeLevels levels;
    // The lists are equally long, so the failure comes from the repeat. "Pipe" stands at indexes 0
    // and 2, and the message names the later one, counted from zero.
    levels.keys = {"Pipe", "Reserve", "Pipe"};
    levels.values = {1, 2, 3};
    const std::optional<std::string> error = levels.OnAfterDeserialize();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, "UpgradeLevels: key 2 repeats an earlier key after deserialization. "
                      "(String, Int32)");
    EXPECT_EQ(levels.Count(), 0u);
}

TEST(SerializableDictionary, PositionKeysAreExactButZeroHasOneSignAndNaNFindsItself) {
    PlantsDatasByPos plants;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Keys differ if any coordinate differs by a single float step, yet 0.0f and -0.0f are one
    // key. NaN never equals itself under plain ==, so finding it needs a comparison of the
    // dictionary's own. Three of the four additions remain.
    EXPECT_TRUE(plants.Add({0.0f, 1.0f, 2.0f}, {1, 0.5f}));
    EXPECT_FALSE(plants.Add({-0.0f, 1.0f, 2.0f}, {2, 0.0f}));
    EXPECT_TRUE(plants.Add({0.0f, 1.0f, std::nextafter(2.0f, 3.0f)}, {3, 0.0f}));
    EXPECT_TRUE(plants.Add({nan, 0.0f, 0.0f}, {4, 0.0f}));
    ASSERT_NE(plants.Find({nan, 0.0f, 0.0f}), nullptr);
    EXPECT_EQ(plants.Find({nan, 0.0f, 0.0f})->plantTypeIndex, 4);
    EXPECT_EQ(plants.Count(), 3u);
}

} // namespace
} // namespace Tovel
