// Whole save files: the binary records, the JSON text and the record. Whatever the bytes, the
// decoder must not crash; what it accepts must encode to a file that decodes to the same record.

#include "game/data/save_file_codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Tovel::SaveResult<Tovel::SavedDatas> record = Tovel::DecodeSavedDatas(bytes);
    if (!record) {
        return 0;
    }
    const std::string encoded = Tovel::EncodeSavedDatas(record.value()).value();
    Tovel::SaveResult<Tovel::SavedDatas> again = Tovel::DecodeSavedDatas(encoded);
    if (!again || Tovel::EncodeSavedDatas(again.value()).value() != encoded) {
        std::abort();
    }
    return 0;
}
