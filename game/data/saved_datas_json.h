#pragma once

#include "game/data/save_file_error.h"
#include "game/data/saved_datas.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace Tovel {

enum class JsonLayout {
    Compact,  // what the save file holds
    Indented, // for people: two spaces per level, one value per line
};

// The record as JSON text: keys in declared order, dictionaries as {"keys": [...], "values":
// [...]}, vectors as {"x", "y", "z"}, enumerations as integers, floats in their shortest form
// that reads back to the same bits, missing optional lists as [] and other missing optional
// fields as null. JSON has no NaN or
// infinity, so those floats are written as the texts "NaN", "Infinity" and "-Infinity", which
// the reader takes back. Text that is not valid UTF-8 is written with U+FFFD in place of each
// bad byte, so the file always reads back. Refreshes the stored lists of the dictionaries.
std::string WriteSavedDatasJson(SavedDatas& record, JsonLayout layout = JsonLayout::Compact);

// The fields a text did not hold, by path: "currencyDictionary", "currentChoices[].choiceName",
// "plantsDatasByPosByWorld[].keys[].x". A file this game wrote holds every field; one that lacks
// some is older or damaged.
using AbsentFields = std::set<std::string, std::less<>>;

// Reads a record from its JSON text into a fresh record: unknown keys are ignored, absent fields
// keep the values of a fresh record (and are listed in `absent` when given), null makes an
// optional field missing. Any error of syntax, type or range fails the whole read; no part of a
// failed read is ever returned.
SaveResult<SavedDatas> ReadSavedDatasJson(std::string_view text, AbsentFields* absent = nullptr);

} // namespace Tovel
