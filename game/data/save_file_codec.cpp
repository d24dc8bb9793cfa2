/*
 * Wraps the save's JSON text in a fixed binary envelope and unwraps it again. The layout is a
 * 17-byte header, a string record with an object id and a length prefix, the UTF-8 text and one
 * end byte. Decoding walks the bytes in that order and stops at the first mismatch with an offset
 * and a reason; the two SavedDatas functions add the conversion to and from JSON. Encoder and
 * decoder spell out the header values separately, so a change to one must be made in both.
 */
#include "game/data/save_file_codec.h"

#include "game/data/saved_datas_json.h"
#include "game/data/utf8.h"

#include <cstdint>
#include <limits>

namespace Tovel {

namespace {

constexpr unsigned char headerRecord = 0x00;
constexpr unsigned char stringRecord = 0x06;
constexpr unsigned char messageEndRecord = 0x0B;
constexpr std::size_t headerSize = 17;
constexpr std::int32_t expectedObjectId = 1;
constexpr std::size_t maxPrefixBytes = 5;

// Shifting puts the low byte first whatever the machine's own order: 1 is written as 01 00 00 00,
// -1 as four FF bytes.
void AppendInt32(std::string& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((bits >> shift) & 0xFF);
    }
}

// The caller makes sure that four bytes are there from `at` on. Each one passes through unsigned
// char, since a negative char would be sign-extended and set the bits above its own.
std::int32_t ReadInt32(std::string_view bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

std::string Hex(unsigned char byte) {
    static constexpr char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[byte >> 4] + digits[byte & 0xF];
}

SaveFileError Error(std::size_t offset, std::string reason) {
    return {offset, std::move(reason), {}};
}

} // namespace

SaveResult<std::string> EncodeSaveFileText(std::string_view text) {
    // The decoder refuses a length above 2147483647, so a longer text is refused before anything
    // is written; this also keeps the cast to 32 bits below lossless.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return Error(0, "the text is too long for a save file (" + std::to_string(text.size()) +
                            " bytes)");
    }
    std::string out;
    out.reserve(headerSize + 1 + 4 + maxPrefixBytes + text.size() + 1);
    out += static_cast<char>(headerRecord);
    AppendInt32(out, 1);  // root id
    AppendInt32(out, -1); // header id
    AppendInt32(out, 1);  // major version
    AppendInt32(out, 0);  // minor version
    out += static_cast<char>(stringRecord);
    AppendInt32(out, expectedObjectId);
    auto length = static_cast<std::uint32_t>(text.size());
    // Writes 7 bits at a time, lowest first, with the top bit saying that more follow: 300 becomes
    // AC 02.
    while (length >= 0x80) {
        out += static_cast<char>((length & 0x7F) | 0x80);
        length >>= 7;
    }
    out += static_cast<char>(length);
    out += text;
    out += static_cast<char>(messageEndRecord);
    return out;
}

// The returned view points into `bytes`, which must outlive it.
SaveResult<std::string_view> DecodeSaveFileText(std::string_view bytes) {
    const auto byteAt = [&](std::size_t at) {
        return static_cast<unsigned char>(bytes[at]);
    };
    if (bytes.empty()) {
        return Error(0, "the file is empty");
    }
    // Tested before the size, so that a short file of another kind is reported as such and not as
    // a truncated header.
    if (byteAt(0) != headerRecord) {
        return Error(0, "expected the serialisation header record (0x00), found " + Hex(byteAt(0)));
    }
    if (bytes.size() < headerSize) {
        return Error(bytes.size(), "the file ends inside the 17-byte serialisation header");
    }
    struct HeaderField {
        std::size_t at;
        std::int32_t expected;
        const char* name;
    };
    static constexpr HeaderField headerFields[] = {
        {1, 1, "root id"}, {5, -1, "header id"}, {9, 1, "major version"}, {13, 0, "minor version"}};
    for (const HeaderField& field : headerFields) {
        const std::int32_t value = ReadInt32(bytes, field.at);
        if (value != field.expected) {
            return Error(field.at, std::string("the header's ") + field.name + " is " +
                                       std::to_string(value) + ", expected " +
                                       std::to_string(field.expected));
        }
    }
    std::size_t at = headerSize;
    if (at == bytes.size()) {
        return Error(at, "the file ends before the string record");
    }
    if (byteAt(at) != stringRecord) {
        return Error(at, "expected a string record (0x06), found " + Hex(byteAt(at)));
    }
    ++at;
    if (bytes.size() - at < 4) {
        return Error(bytes.size(), "the file ends inside the string record's object id");
    }
    if (const std::int32_t id = ReadInt32(bytes, at); id != expectedObjectId) {
        return Error(at, "the string record's object id is " + std::to_string(id) + ", expected 1");
    }
    at += 4;
    const std::size_t prefixStart = at;
    std::uint32_t length = 0;
    for (std::size_t i = 0;; ++i) {
        if (at == bytes.size()) {
            return Error(at, "the file ends inside the text's length prefix");
        }
        const unsigned char byte = byteAt(at);
        // Four bytes have filled bits 0 to 27, so the fifth may add only three more, at most 0x07;
        // 0x08 would set bit 31.
        if (i == maxPrefixBytes - 1) {
            if (byte & 0x80) {
                return Error(prefixStart, "the text's length prefix is longer than five bytes");
            }
            if (byte > 0x07) {
                return Error(prefixStart, "the text's length prefix exceeds 2147483647");
            }
        }
        length |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
        ++at;
        if (!(byte & 0x80)) {
            break;
        }
    }
    const std::size_t left = bytes.size() - at;
    // Comparing with what is left, instead of at + length with the size, avoids a sum that could
    // overflow where size_t has 32 bits.
    if (length > left) {
        return Error(prefixStart, "the text's length " + std::to_string(length) +
                                      " goes past the end of the file (" + std::to_string(left) +
                                      " bytes left)");
    }
    const std::string_view text = bytes.substr(at, length);
    if (const std::size_t bad = FindInvalidUtf8(text); bad != std::string_view::npos) {
        return Error(at + bad, "invalid UTF-8 in the text");
    }
    at += length;
    if (at == bytes.size()) {
        return Error(at, "missing the message end record (0x0B)");
    }
    if (byteAt(at) != messageEndRecord) {
        return Error(at, "expected the message end record (0x0B), found " + Hex(byteAt(at)));
    }
    ++at;
    if (at != bytes.size()) {
        return Error(at, std::to_string(bytes.size() - at) +
                             " trailing byte(s) after the message end record");
    }
    return text;
}

SaveResult<std::string> EncodeSavedDatas(SavedDatas& record) {
    return EncodeSaveFileText(WriteSavedDatasJson(record));
}

SaveResult<SavedDatas> DecodeSavedDatas(std::string_view bytes, AbsentFields* absent) {
    const SaveResult<std::string_view> text = DecodeSaveFileText(bytes);
    if (!text) {
        return text.error();
    }
    SaveResult<SavedDatas> record = ReadSavedDatasJson(text.value(), absent);
    if (!record) {
        SaveFileError error = record.error();
        // The reader's offset counts from the start of the text, so the text's position in the
        // file is added. A 300-byte text starts at 17 + 1 + 4 + 2 = 24, and an error at 10 within
        // it is reported at 34.
        error.offset += static_cast<std::size_t>(text.value().data() - bytes.data());
        return error;
    }
    return record;
}

} // namespace Tovel
