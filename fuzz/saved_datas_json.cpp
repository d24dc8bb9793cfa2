// The JSON record reader alone. Whatever the text, it must not crash; a record it accepts must
// write a text (compact or indented) that reads back to the same record.

#include "game/data/saved_datas_json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Tovel::SaveResult<Tovel::SavedDatas> record = Tovel::ReadSavedDatasJson(text);
    if (!record) {
        return 0;
    }
    const std::string compact = Tovel::WriteSavedDatasJson(record.value());
    const std::string indented =
        Tovel::WriteSavedDatasJson(record.value(), Tovel::JsonLayout::Indented);
    for (const std::string& written : {compact, indented}) {
        Tovel::SaveResult<Tovel::SavedDatas> again = Tovel::ReadSavedDatasJson(written);
        if (!again || Tovel::WriteSavedDatasJson(again.value()) != compact) {
            std::abort();
        }
    }
    return 0;
}
