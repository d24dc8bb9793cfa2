/*
 * Pins down the JSON form of a SavedDatas record, by writing built records with
 * WriteSavedDatasJson and by handing texts to ReadSavedDatasJson and checking the record or error
 * that comes back. Writing tests fix key order, nesting and number form; reading tests fix which
 * notations, absent keys and nulls are accepted and what an error reports. Round trips join both
 * directions and compare floats by bit pattern. Records that need plants or content entries get
 * their sizes first and UpdateSaveDatas second, before those lists are indexed. Texts expected to
 * succeed go through Read; texts expected to fail call the reader directly.
 */
#include "game/data/saved_datas_json.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace Tovel {
namespace {

// Compares floats by representation, because == would hide a lost sign of zero: 0.0f and -0.0f are
// equal, yet their bits are 0x00000000 and 0x80000000.
std::uint32_t Bits(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

// A failed read is reported with the reader's own message, but the check is not fatal: the caller
// gets a default record and goes on, so later mismatches in the same test may only be consequences
// of this one.
SavedDatas Read(std::string_view text) {
    SaveResult<SavedDatas> record = ReadSavedDatasJson(text);
    EXPECT_TRUE(record.ok()) << (record ? "" : record.error().Message());
    return record ? std::move(record.value()) : SavedDatas{};
}

// The whole text is compared, so adding, renaming or moving a field breaks this test. Note that
// unlockableContentDataList appears as [] here, although a record read without that key holds no
// list at all, while a missing currencyDictionary is written as null.
TEST(SavedDatasJson, FreshRecordHasEveryKeyInDeclaredOrder) {
    SavedDatas fresh;
    EXPECT_EQ(WriteSavedDatasJson(fresh),
              R"({"lastApplicationLaunchTime":0,"consecutiveDaysLaunches":0,)"
              R"("lastApplicationQuitTime":0,"firstApplicationLaunchTime":0,"sessionCount":0,)"
              R"("appVersion":"","localNotifications":{"keys":[],"values":[]},)"
              R"("vibrationActive":true,"isStackingVisible":true,"enableNotifications":true,)"
              R"("isFPSCounterVisible":false,"enableShadow":true,"rateboxShown":0,)"
              R"("haveCompleteTutorial":false,"hasAlreadyUpgradeTrade":false,)"
              R"("hasAlreadySellLoot":false,"shopBtnVisible":false,)"
              R"("allowRandomPopupSpawn":false,"worldProgression":0,)"
              R"("plantsDatasByPosByWorld":[],"upgradeLevelsDictionary":{"keys":[],"values":[]},)"
              R"("unlockableContentDataList":[],"freeRVSaves":[],)"
              R"("currencyDictionary":{"keys":[],"values":[]},)"
              R"("unlockedSkinAccessories":{"keys":[],"values":[]},)"
              R"("currentSkinAccessories":{"keys":[],"values":[]},)"
              R"("highestTilePriceEncountered":0,"lowestTilePriceAvailable":0,)"
              R"("hasAvailablePriceCondition":false,"currentWorldIndex":0,)"
              R"("currentQuestGiverCooldowns":[],"currentChoices":[],"currentBuffs":[],)"
              R"("joystickVisible":false,"joystickIsDynamic":false,)"
              R"("gdprAnswered":false,"gdprAccepted":false})");
}

// Each check looks for a fragment that starts at a field's key, so the shape of one field is
// tested without depending on its neighbours. Dictionaries are stored as two parallel lists, keys
// and values, in which entry i of one belongs to entry i of the other.
TEST(SavedDatasJson, NestedRecordsAndDictionariesHaveTheirStoredShape) {
    SavedDatas record;
    // The sizes are worlds first, content entries second. UpdateSaveDatas then creates that many,
    // which is why index 0 of both optional lists may be used below; without these two calls there
    // would be nothing to index.
    record.SetCompletionSizes({1, 1});
    record.UpdateSaveDatas();
    (*record.plantsDatasByPosByWorld)[0].Add({1.5f, 0.0f, -2.0f}, {3, 0.25f});
    (*record.unlockableContentDataList)[0].rvCountDictionary->Add(4, 2);
    // A skin list is wrapped in an object with a "skins" key instead of being stored as a bare
    // list inside "values".
    record.unlockedSkinAccessories->Add("Hat", SkinList{{"Cap", "Straw"}});
    // Enum values are stored as plain numbers, not names: SecondOption must come out as 2 and, in
    // the buff below, Task as 1. Changing the numeric value of an enumerator would change the
    // meaning of stored saves.
    record.currentChoices.push_back({"Well", 12.5f, ChoiceState::SecondOption});
    record.currentBuffs->push_back({60.0f, 90.0f, 30.5f, BuffType::Task, true});
    const std::string json = WriteSavedDatasJson(record);
    EXPECT_NE(json.find(R"("plantsDatasByPosByWorld":[{"keys":[{"x":1.5,"y":0,"z":-2}],)"
                        R"("values":[{"plantTypeIndex":3,"growthProgression":0.25}]}])"),
              std::string::npos);
    // The 0 in unlockedContentList was not added by this test. It is the default content that
    // UpdateSaveDatas gives a new entry.
    EXPECT_NE(
        json.find(R"("unlockableContentDataList":[{"currentUnlockableContentID":0,)"
                  R"("unlockedContentList":[0],"rvCountDictionary":{"keys":[4],"values":[2]}}])"),
        std::string::npos);
    EXPECT_NE(
        json.find(
            R"("unlockedSkinAccessories":{"keys":["Hat"],"values":[{"skins":["Cap","Straw"]}]})"),
        std::string::npos);
    EXPECT_NE(
        json.find(
            R"("currentChoices":[{"choiceName":"Well","remainingDuration":12.5,"currentChoiceState":2}])"),
        std::string::npos);
    EXPECT_NE(
        json.find(
            R"("currentBuffs":[{"duration":60,"totalDuration":90,"remaingDuration":30.5,"buffType":1,"unlockUnlimited":true}])"),
        std::string::npos);
}

// One record carries the limits of each number type and awkward texts through a write and a read.
// Any loss on the way, such as a detour through double or a float printed with too few digits,
// shows up as a changed value.
TEST(SavedDatasJson, ExtremeValuesRoundTripExactly) {
    // Both zeros, the edges of the denormal and normal ranges, and fractions without an exact
    // binary form. 16777217 is 2^24 + 1, one more than a float can hold exactly, so the stored
    // value is already 16777216.
    const std::vector<float> floats = {
        -0.0f,
        0.0f,
        std::numeric_limits<float>::denorm_min(),
        -std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::min(),
        std::nextafter(std::numeric_limits<float>::min(), 0.0f), // largest denormal
        std::numeric_limits<float>::max(),
        -std::numeric_limits<float>::max(),
        0.1f,
        1.0f / 3.0f,
        16777217.0f,
        1e-7f,
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
    };
    // These cover the characters JSON must escape, a slash that needs no escape, multi-byte UTF-8
    // up to U+10FFFF (the bytes F4 8F BF BF), and DEL, which lies outside the control range that
    // JSON forbids in raw form. The explicit length on the third text carries it past its NUL,
    // where construction from a plain literal would stop.
    const std::string texts[] = {
        "",
        "quote \" backslash \\ slash /",
        std::string("controls \b\f\n\r\t \x01\x1f and a NUL \0 inside", 34),
        "é ß 漢字 🌱 \xF4\x8F\xBF\xBF",
        "\x7F",
    };
    SavedDatas record;
    record.lastApplicationLaunchTime = std::numeric_limits<std::uint32_t>::max();
    record.rateboxShown = std::numeric_limits<std::int32_t>::min();
    record.worldProgression = std::numeric_limits<std::int32_t>::max();
    // The largest value and the one below it both round to 2^64 as doubles, so they stay distinct
    // only if the digits are handled as integers in both directions.
    record.highestTilePriceEncountered = std::numeric_limits<std::uint64_t>::max();
    record.lowestTilePriceAvailable = std::numeric_limits<std::uint64_t>::max() - 1;
    record.currencyDictionary->Add("Soft", std::numeric_limits<std::uint64_t>::max());
    record.currencyDictionary->Add("Gem", 9007199254740993ull); // 2^53 + 1: not a double
    record.appVersion = texts[3];
    // Each text is used as a list item, a dictionary key and a dictionary value, so escaping is
    // tested in all three places.
    for (const std::string& text : texts) {
        record.freeRVSaves->push_back(text);
        record.currentSkinAccessories->Add(text, text);
    }
    record.currentQuestGiverCooldowns = floats;
    record.SetCompletionSizes({1, 0});
    record.UpdateSaveDatas();
    // Each x is paired with the float from the other end of the list, which keeps the keys
    // distinct even where == sees no difference: -0.0f goes with -infinity and 0.0f with
    // +infinity.
    for (std::size_t i = 0; i < floats.size(); ++i) {
        // Positions are keys: each must come back to exactly its own bits.
        (*record.plantsDatasByPosByWorld)[0].Add({floats[i], 1.0f, floats[floats.size() - 1 - i]},
                                                 {static_cast<std::int32_t>(i), floats[i]});
    }
    const std::string json = WriteSavedDatasJson(record);
    SavedDatas back = Read(json);

    EXPECT_EQ(back.lastApplicationLaunchTime, record.lastApplicationLaunchTime);
    EXPECT_EQ(back.rateboxShown, record.rateboxShown);
    EXPECT_EQ(back.worldProgression, record.worldProgression);
    EXPECT_EQ(back.highestTilePriceEncountered, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(back.lowestTilePriceAvailable, std::numeric_limits<std::uint64_t>::max() - 1);
    EXPECT_EQ(*back.currencyDictionary->Find("Soft"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(*back.currencyDictionary->Find("Gem"), 9007199254740993ull);
    EXPECT_EQ(back.appVersion, texts[3]);
    EXPECT_EQ(*back.freeRVSaves, *record.freeRVSaves);
    EXPECT_EQ(*back.currentSkinAccessories, *record.currentSkinAccessories);
    // Fatal, because the loop below indexes the list that was read by the size of the original
    // one.
    ASSERT_EQ(back.currentQuestGiverCooldowns->size(), floats.size());
    for (std::size_t i = 0; i < floats.size(); ++i) {
        EXPECT_EQ(Bits((*back.currentQuestGiverCooldowns)[i]), Bits(floats[i])) << i;
    }
    const PlantsDatasByPos& plants = (*back.plantsDatasByPosByWorld)[0];
    ASSERT_EQ(plants.Count(), floats.size());
    std::size_t i = 0;
    // Relies on the dictionary being walked in the order its entries were added, here and in the
    // stored lists, since entry i is compared with floats[i].
    for (const auto& [position, plant] : plants) {
        EXPECT_EQ(Bits(position.x), Bits(floats[i])) << i;
        EXPECT_EQ(Bits(position.z), Bits(floats[floats.size() - 1 - i])) << i;
        EXPECT_EQ(Bits(plant.growthProgression), Bits(floats[i])) << i;
        ++i;
    }
    EXPECT_EQ(WriteSavedDatasJson(back), json) << "writing what was read gives the same text";
}

// JSON has no number form for these values, so they are stored as quoted names inside a list of
// numbers. Other texts are still refused there: "1" in the same list is an error in
// BadTextFailsWithWhereAndWhy.
TEST(SavedDatasJson, NaNAndInfinitiesAreWrittenAsTextsThatReadBack) {
    SavedDatas record;
    record.currentQuestGiverCooldowns = std::vector<float>{std::numeric_limits<float>::quiet_NaN(),
                                                           std::numeric_limits<float>::infinity(),
                                                           -std::numeric_limits<float>::infinity()};
    const std::string json = WriteSavedDatasJson(record);
    EXPECT_NE(json.find(R"("currentQuestGiverCooldowns":["NaN","Infinity","-Infinity"])"),
              std::string::npos);
    const SavedDatas back = Read(json);
    // NaN differs from itself, so it needs isnan; the infinities can be compared with ==.
    EXPECT_TRUE(std::isnan((*back.currentQuestGiverCooldowns)[0]));
    EXPECT_EQ((*back.currentQuestGiverCooldowns)[1], std::numeric_limits<float>::infinity());
    EXPECT_EQ((*back.currentQuestGiverCooldowns)[2], -std::numeric_limits<float>::infinity());
}

// The reader refuses invalid UTF-8, so writing such bytes unchanged would produce a save that
// cannot be loaded. Replacing them costs the damaged characters but keeps the rest of the record.
TEST(SavedDatasJson, InvalidUtf8InMemoryIsWrittenAsReplacementCharacters) {
    SavedDatas record;
    // C3 announces a two-byte character, but 28 is an ordinary "(" and no continuation byte. Only
    // C3 is therefore replaced and the bracket survives; FF never occurs in UTF-8 and is replaced
    // as well.
    record.appVersion = "1.\xC3\x28.\xFF";
    const SavedDatas back = Read(WriteSavedDatasJson(record));
    EXPECT_EQ(back.appVersion, "1.\xEF\xBF\xBD(.\xEF\xBF\xBD");
}

// An integer field accepts any notation whose value is whole and in range: 7.0 reads as 7 and
// -1.2E+1 as -12. A value such as 1.5 is refused, as the table of bad texts shows.
TEST(SavedDatasJson, NumbersReadInIntegerDecimalAndExponentNotation) {
    const SavedDatas record = Read(R"({"sessionCount":7.0,"rateboxShown":-1.2E+1})");
    EXPECT_EQ(record.sessionCount, 7u);
    EXPECT_EQ(record.rateboxShown, -12);
    struct Case {
        const char* text;
        std::uint64_t expected;
    };
    // The value must be worked out from the digits and the exponent, not through a double:
    // 9007199254740993 would become ...992, and 18446744073709551615 would round up to 2^64.
    // "4200e-2" drops two zeros to give 42, and a zero stays zero however large its exponent is.
    const Case cases[] = {
        {"42", 42},
        {"42.000", 42},
        {"4.2e1", 42},
        {"0.42E2", 42},
        {"4200e-2", 42},
        {"0", 0},
        {"-0", 0},
        {"0e999999999999", 0},
        {"18446744073709551615", 18446744073709551615ull},
        {"1.8446744073709551615e19", 18446744073709551615ull},
        {"18446744073709551615.000e0", 18446744073709551615ull},
        {"9007199254740993", 9007199254740993ull},
    };
    for (const Case& c : cases) {
        const SavedDatas read =
            Read(std::string(R"({"highestTilePriceEncountered":)") + c.text + "}");
        EXPECT_EQ(read.highestTilePriceEncountered, c.expected) << c.text;
    }
    // Too small and too large are treated differently: 1e-50 is below the smallest float and
    // quietly becomes 0, while 1e39 is an error elsewhere in these tests. The last number is the
    // largest float written with the digits of a double, and must not be taken for an overflow.
    const SavedDatas floats = Read(
        R"({"currentQuestGiverCooldowns":[1, 1.5E+2, -2.5e-1, 1e-50, 3.4028234663852886e38]})");
    EXPECT_EQ(*floats.currentQuestGiverCooldowns,
              (std::vector<float>{1.0f, 150.0f, -0.25f, 0.0f, std::numeric_limits<float>::max()}));
    // All four JSON whitespace characters are accepted around tokens, including before the opening
    // brace and after the closing one.
    const SavedDatas spaced = Read(" \r\n\t{ \"sessionCount\" : 3 , \"rateboxShown\" : -4 } \n");
    EXPECT_EQ(spaced.sessionCount, 3u);
    EXPECT_EQ(spaced.rateboxShown, -4);
}

// This is what lets files of older and newer games load: extra keys are skipped and absent ones
// leave the field as a new record has it.
TEST(SavedDatasJson, UnknownKeysAreIgnoredAndAbsentFieldsKeepFreshValues) {
    // Unknown keys occur at three depths: in the record, in a dictionary ("extra") and in a
    // position ("w"). The value under "future" nests lists and objects, so skipping it means
    // parsing it to its matching end.
    const SavedDatas record = Read(
        R"({"future":{"deep":[1,{"x":[true,null,"\u00e9"]}],"n":-1.5e3},"sessionCount":4,)"
        R"("currencyDictionary":{"keys":["Soft"],"values":[12],"extra":[]},)"
        R"("plantsDatasByPosByWorld":[{"keys":[{"y":2,"w":9}],"values":[{"plantTypeIndex":1}]}],)"
        R"("vibrationActive":false})");
    EXPECT_EQ(record.sessionCount, 4u);
    EXPECT_FALSE(record.vibrationActive);
    EXPECT_TRUE(record.enableShadow) << "absent: fresh value";
    EXPECT_TRUE(record.isStackingVisible);
    EXPECT_EQ(*record.currencyDictionary->Find("Soft"), 12u);
    // Absent does not mean the same for every optional field: a new record already has an upgrade
    // dictionary, but no content list until UpdateSaveDatas creates one.
    ASSERT_TRUE(record.upgradeLevelsDictionary.has_value());
    EXPECT_FALSE(record.unlockableContentDataList.has_value());
    // The stored key gave only y, so x and z fall back to 0 and the plant is found at (0, 2, 0).
    const PlantsDatas* plant = (*record.plantsDatasByPosByWorld)[0].Find({0.0f, 2.0f, 0.0f});
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(plant->plantTypeIndex, 1);
    EXPECT_EQ(plant->growthProgression, 0.0f);
}

// An explicit null differs from an absent key: it empties an optional field that a new record
// would have filled. Fields that are not optional refuse it, as currentChoices does among the bad
// texts.
TEST(SavedDatasJson, NullMakesAnOptionalFieldMissing) {
    const SavedDatas record = Read(
        R"({"currencyDictionary":null,"currentBuffs":null,"freeRVSaves":null,)"
        R"("unlockableContentDataList":[{"rvCountDictionary":null,"unlockedContentList":[0,2]}]})");
    EXPECT_FALSE(record.currencyDictionary.has_value());
    EXPECT_FALSE(record.currentBuffs.has_value());
    EXPECT_FALSE(record.freeRVSaves.has_value());
    ASSERT_EQ(record.unlockableContentDataList->size(), 1u);
    EXPECT_FALSE((*record.unlockableContentDataList)[0].rvCountDictionary.has_value());
    // Writing must keep the distinction. If the missing dictionary were written as an empty one,
    // the next read could no longer tell them apart.
    SavedDatas copy = record;
    EXPECT_EQ(WriteSavedDatasJson(copy).find(R"("currencyDictionary":null)") != std::string::npos,
              true);
}

// Whether the claim counts were present has to survive the read, because completing a loaded
// record resets the unlocked list of an entry without them. Present but empty, as in the second
// entry, counts as having them.
TEST(SavedDatasJson, ContentEntryWithoutClaimCountsReadsAsMissingThem) {
    const SavedDatas record =
        Read(R"({"unlockableContentDataList":[{"currentUnlockableContentID":2,)"
             R"("unlockedContentList":[0,2]},{"rvCountDictionary":{"keys":[],"values":[]}}]})");
    const auto& list = *record.unlockableContentDataList;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(list[0].rvCountDictionary.has_value());
    EXPECT_EQ(list[0].unlockedContentList, (std::vector<std::int32_t>{0, 2}));
    EXPECT_TRUE(list[1].rvCountDictionary.has_value());
}

// One malformed text with its expected error. The offset counts bytes from 0, the reason needs to
// be only a part of the message, and the field is the full path to the value, or empty where the
// error belongs to no field.
struct BadText {
    const char* text;
    std::size_t offset;
    const char* reason;
    const char* field;
};

TEST(SavedDatasJson, BadTextFailsWithWhereAndWhy) {
    const BadText cases[] = {
        {"", 0, "expected an object, found the end of the text", ""},
        {"[]", 0, "expected an object, found a list", ""},
        {"{", 1, "expected a key in quotes, found the end of the text", ""},
        {R"({"sessionCount":1)", 17, "expected ',' or '}', found the end of the text", ""},
        {R"({"sessionCount":1,})", 18, "expected a key in quotes, found '}'", ""},
        {R"({"sessionCount" 1})", 16, "expected ':' after the key, found a number", ""},
        {R"({} x)", 3, "unexpected 'x' after the record", ""},
        {R"({}{})", 2, "unexpected an object after the record", ""},
        {R"({"sessionCount":"7"})", 16,
         "expected a whole number from 0 to 4294967295, found a text", "sessionCount"},
        {R"({"sessionCount":-1})", 16, "expected a whole number from 0 to 4294967295, found -1",
         "sessionCount"},
        {R"({"sessionCount":4294967296})", 16, "found 4294967296", "sessionCount"},
        {R"({"rateboxShown":2147483648})", 16, "from -2147483648 to 2147483647, found 2147483648",
         "rateboxShown"},
        {R"({"rateboxShown":1.5})", 16, "found 1.5", "rateboxShown"},
        {R"({"rateboxShown":1e400})", 16, "found 1e400", "rateboxShown"},
        {R"({"currencyDictionary":{"keys":["Soft","Gem"],"values":[1,-5]}})", 57,
         "expected a whole number from 0 to 18446744073709551615, found -5",
         "currencyDictionary.values[1]"},
        {R"({"highestTilePriceEncountered":18446744073709551616})", 31,
         "found 18446744073709551616", "highestTilePriceEncountered"},
        {R"({"highestTilePriceEncountered":1.8446744073709551616e19})", 31,
         "found 1.8446744073709551616e19", "highestTilePriceEncountered"},
        {R"({"vibrationActive":1})", 19, "expected true or false, found a number",
         "vibrationActive"},
        {R"({"vibrationActive":null})", 19, "expected true or false, found null",
         "vibrationActive"},
        {R"({"appVersion":5})", 14, "expected a text, found a number", "appVersion"},
        {R"({"currentChoices":null})", 18, "expected a list, found null", "currentChoices"},
        {R"({"currentQuestGiverCooldowns":[1e39]})", 31, "32-bit float, found 1e39",
         "currentQuestGiverCooldowns[0]"},
        {R"({"currentQuestGiverCooldowns":["1"]})", 31, "expected a number, found a text",
         "currentQuestGiverCooldowns[0]"},
        {R"({"currentQuestGiverCooldowns":[01]})", 32, "expected ',' or ']', found a number",
         "currentQuestGiverCooldowns"},
        {R"({"currentQuestGiverCooldowns":[1.]})", 31, "digits expected after '.'",
         "currentQuestGiverCooldowns[0]"},
        {R"({"currentQuestGiverCooldowns":[-]})", 31, "malformed number",
         "currentQuestGiverCooldowns[0]"},
        {R"({"currentQuestGiverCooldowns":[+1]})", 31, "expected a number, found '+'",
         "currentQuestGiverCooldowns[0]"},
        {R"({"appVersion":"a\qb"})", 16, "unknown escape in a text", "appVersion"},
        {R"({"appVersion":"\ud800"})", 15, "unpaired surrogate", "appVersion"},
        {R"({"appVersion":"\udc00\ud800"})", 15, "unpaired surrogate", "appVersion"},
        {R"({"appVersion":"\ud800\u0041"})", 15, "unpaired surrogate", "appVersion"},
        {R"({"appVersion":"\u12G4"})", 17, "four hexadecimal digits", "appVersion"},
        {"{\"appVersion\":\"a\nb\"}", 16, "unescaped control character", "appVersion"},
        {"{\"appVersion\":\"a\xC3(\"}", 16, "invalid UTF-8 in a text", "appVersion"},
        {"{\"appVersion\":\"abc", 14, "the text is not closed", "appVersion"},
        {"{\"x\xFF\":1}", 3, "invalid UTF-8 in a text", ""},
        {R"({"currentBuffs":[{"buffType":"Money"}]})", 29, "found a text",
         "currentBuffs[0].buffType"},
        {R"({"plantsDatasByPosByWorld":[{"keys":[{"x":true}],"values":[{}]}]})", 42,
         "expected a number, found a boolean", "plantsDatasByPosByWorld[0].keys[0].x"},
        {R"({"plantsDatasByPosByWorld":[null]})", 28, "expected an object, found null",
         "plantsDatasByPosByWorld[0]"},
    };
    for (const BadText& bad : cases) {
        const SaveResult<SavedDatas> record = ReadSavedDatasJson(bad.text);
        // Fatal, since the checks below read the error, which exists only when the read failed.
        ASSERT_FALSE(record.ok()) << bad.text;
        EXPECT_EQ(record.error().offset, bad.offset)
            << bad.text << " -> " << record.error().Message();
        EXPECT_NE(record.error().reason.find(bad.reason), std::string::npos)
            << bad.text << " -> " << record.error().reason;
        EXPECT_EQ(record.error().field, bad.field) << bad.text;
    }
}

// A dictionary with unequal lists has no reliable pairing, so nothing of the record is returned,
// not even the valid sessionCount before it. The reason names the dictionary type, both counts and
// the key and value types.
TEST(SavedDatasJson, UnequalDictionaryListsFailTheWholeRead) {
    const std::string text =
        R"({"sessionCount":3,"currencyDictionary":{"keys":["Soft","Gem","Wood"],"values":[1,2]}})";
    const SaveResult<SavedDatas> record = ReadSavedDatasJson(text);
    ASSERT_FALSE(record.ok());
    EXPECT_EQ(record.error().reason,
              "CurrenciesSaves: 3 keys and 2 values after deserialization. Something may not be "
              "serializable. (String, UInt64)");
    // The position is the opening brace of the dictionary, byte 39 here, and not the end of the
    // shorter list: the mismatch is a fault of the dictionary as a whole.
    EXPECT_EQ(record.error().offset, text.find("{\"keys\""));
    EXPECT_EQ(record.error().field, "currencyDictionary");
}

// Even a value that is only being skipped has to respect the depth limit; a reader that recursed
// once per bracket would otherwise go 100000 calls deep. The brackets are never closed, so the
// limit must be reported before the reader gets to the end.
TEST(SavedDatasJson, DeepNestingInUnknownKeysFailsWithoutExhaustingTheStack) {
    const std::string deep = "{\"future\":" + std::string(100000, '[') + "}";
    const SaveResult<SavedDatas> record = ReadSavedDatasJson(deep);
    ASSERT_FALSE(record.ok());
    EXPECT_NE(record.error().reason.find("nesting deeper than 64 levels"), std::string::npos);
}

// The layout may change only the whitespace between tokens. Both records are therefore compared
// through their compact text.
TEST(SavedDatasJson, IndentedTextReadsBackToTheSameRecord) {
    SavedDatas record;
    record.sessionCount = 12;
    record.currencyDictionary->Add("Soft", 77);
    // Two worlds are requested because the plant below goes into index 1.
    record.SetCompletionSizes({2, 0});
    record.UpdateSaveDatas();
    (*record.plantsDatasByPosByWorld)[1].Add({1, 2, 3}, {2, 0.5f});
    const std::string indented = WriteSavedDatasJson(record, JsonLayout::Indented);
    // Each level indents by two spaces and the colon is followed by one. An empty list stays on
    // its line as [].
    EXPECT_NE(indented.find("{\n  \"lastApplicationLaunchTime\": 0,\n"), std::string::npos);
    EXPECT_NE(indented.find("\"localNotifications\": {\n    \"keys\": [],\n"), std::string::npos);
    SavedDatas back = Read(indented);
    EXPECT_EQ(WriteSavedDatasJson(back), WriteSavedDatasJson(record));
}

} // namespace
} // namespace Tovel
