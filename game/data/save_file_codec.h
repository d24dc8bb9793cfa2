#pragma once

#include "game/data/save_file_error.h"
#include "game/data/saved_datas.h"
#include "game/data/saved_datas_json.h"

#include <string>
#include <string_view>

namespace Tovel {

// The save file is one text inside three binary records, and nothing else:
//   1. serialisation header, 17 bytes: 0x00, then little-endian int32 root id 1, header id -1,
//      major version 1, minor version 0;
//   2. string record: 0x06, little-endian int32 object id 1, the UTF-8 byte count as a 7-bit
//      encoded integer (low group first, high bit on every byte but the last), the bytes;
//   3. message end: 0x0B.

// The file bytes for a text; fails only for a text of 2 GiB or more, which the format cannot hold.
SaveResult<std::string> EncodeSaveFileText(std::string_view text);

// The text of a save file, viewed inside `bytes`. Only the layout above is accepted: any other
// record, header value or trailing byte, a length prefix longer than five bytes or past the end,
// or text that is not strict UTF-8 makes the file unreadable, with the offset where it went wrong.
SaveResult<std::string_view> DecodeSaveFileText(std::string_view bytes);

// The whole file: record to bytes, and bytes to a fresh record. Errors inside the JSON text are
// reported with their offset in the file.
SaveResult<std::string> EncodeSavedDatas(SavedDatas& record);
// `absent` as for ReadSavedDatasJson.
SaveResult<SavedDatas> DecodeSavedDatas(std::string_view bytes, AbsentFields* absent = nullptr);

} // namespace Tovel
