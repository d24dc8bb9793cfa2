/*
 * Checks the byte layout that wraps the save text: a 17-byte header, a string record with a length
 * prefix and UTF-8 text, and a single end byte. Encoding is compared with exact bytes, then
 * decoding is run on encoded text, on hand-built prefixes and on damaged files. A failed decode
 * carries a byte offset and a reason, and the last test shows that errors in the JSON inside also
 * count from the start of the file.
 */
#include "game/data/save_file_codec.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tovel {
namespace {

// Appending byte by byte keeps zero bytes, at which a string built from a plain literal would end.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string out;
    for (const int b : bytes) {
        out += static_cast<char>(b);
    }
    return out;
}

// Byte 0 is the record type. Four little-endian 32-bit numbers follow: root id 1 at offset 1,
// header id -1 at 5, major version 1 at 9 and minor version 0 at 13.
const std::string header = Bytes({0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00,
                                  0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
// The record type sits at file offset 17 and object id 1 at 18 to 21, so the length prefix starts
// at 22.
const std::string stringRecordStart = Bytes({0x06, 0x01, 0x00, 0x00, 0x00});

// A failed encode is reported here and gives an empty string, so the caller can go on without
// reading a missing value.
std::string Encoded(std::string_view text) {
    SaveResult<std::string> bytes = EncodeSaveFileText(text);
    EXPECT_TRUE(bytes.ok());
    return bytes ? bytes.value() : std::string();
}

TEST(SaveFileCodec, ShortTextHasTheExactBytes) {
    EXPECT_EQ(Encoded("{}"), header + stringRecordStart + Bytes({0x02, '{', '}', 0x0B}));
    EXPECT_EQ(Encoded(""), header + stringRecordStart + Bytes({0x00, 0x0B}));
}

// The prefix holds seven bits per byte, lowest first, with the top bit set when another byte
// follows. For 200 the low seven bits are 72, stored as 0xC8 with the top bit, and the remaining 1
// goes into the second byte.
TEST(SaveFileCodec, TextOf200BytesHasATwoBytePrefix) {
    const std::string text(200, 'a');
    EXPECT_EQ(Encoded(text), header + stringRecordStart + Bytes({0xC8, 0x01}) + text + "\x0B");
    const std::string longer(16384, 'b'); // 2^14 needs three groups of seven bits
    EXPECT_EQ(Encoded(longer),
              header + stringRecordStart + Bytes({0x80, 0x80, 0x01}) + longer + "\x0B");
}

TEST(SaveFileCodec, DecodesWhatItEncodesIncludingMultiByteText) {
    for (const std::string& text : {std::string(), std::string("{\"appVersion\":\"é漢🌱\"}"),
                                    std::string(300, 'x'), std::string(20000, 'y')}) {
        // The decoded result is a view and owns no text, so the bytes are kept in a variable that
        // outlives it.
        const std::string bytes = Encoded(text);
        SaveResult<std::string_view> decoded = DecodeSaveFileText(bytes);
        ASSERT_TRUE(decoded.ok()) << decoded.error().Message();
        EXPECT_EQ(decoded.value(), text);
    }
}

TEST(SaveFileCodec, ReadsPrefixesOfOneToFiveBytes) {
    // A writer may spend more groups than needed; the value is what counts.
    const std::vector<std::string> prefixes = {
        Bytes({0x03}), Bytes({0x83, 0x00}), Bytes({0x83, 0x80, 0x00}),
        Bytes({0x83, 0x80, 0x80, 0x00}), Bytes({0x83, 0x80, 0x80, 0x80, 0x00})};
    for (const std::string& prefix : prefixes) {
        const std::string bytes = header + stringRecordStart + prefix + "abc\x0B";
        SaveResult<std::string_view> decoded = DecodeSaveFileText(bytes);
        ASSERT_TRUE(decoded.ok()) << prefix.size() << ": " << decoded.error().Message();
        EXPECT_EQ(decoded.value(), "abc");
    }
}

// The offset must match exactly, while the reason need only occur somewhere in the reported text.
struct Rejection {
    const char* name;
    std::string bytes;
    std::size_t offset;
    const char* reason;
};

TEST(SaveFileCodec, RejectsAnythingButTheThreeRecords) {
    const std::string good = Encoded("ok");
    // Each of these copies changes one byte of a valid file, so a single check is what rejects it.
    // Clearing the lowest byte of the header id, for example, turns FF FF FF FF into 00 FF FF FF,
    // which reads as -256.
    std::string wrongRoot = good;
    wrongRoot[1] = 2;
    std::string wrongHeaderId = good;
    wrongHeaderId[5] = 0x00;
    std::string wrongMajor = good;
    wrongMajor[9] = 2;
    std::string wrongMinor = good;
    wrongMinor[13] = 1;
    std::string wrongObjectId = good;
    wrongObjectId[18] = 2;
    const std::string body = header + stringRecordStart;
    // A wrong field is reported at its first byte and a cut-off one at the end of the file. A bad
    // length points to the prefix at 22, even when the text is what falls short. Five prefix bytes
    // can hold more than an int32: a last byte of 0x0F gives 4294967295 and is refused as too
    // large, while 0x07 gives 2147483647 and fails only for lack of bytes. Bad UTF-8 is reported
    // where the faulty sequence starts, so after a valid 'a' at 23 it is 24.
    const std::vector<Rejection> cases = {
        {"empty file", "", 0, "the file is empty"},
        {"other first record", Bytes({0x01}) + good.substr(1), 0, "serialisation header"},
        {"truncated header", good.substr(0, 10), 10, "inside the 17-byte serialisation header"},
        {"wrong root id", wrongRoot, 1, "root id is 2, expected 1"},
        {"wrong header id", wrongHeaderId, 5, "header id is -256, expected -1"},
        {"wrong major version", wrongMajor, 9, "major version is 2, expected 1"},
        {"wrong minor version", wrongMinor, 13, "minor version is 1, expected 0"},
        {"header only", header, 17, "ends before the string record"},
        {"other record type", header + Bytes({0x09, 0x01, 0, 0, 0}), 17,
         "expected a string record (0x06), found 0x09"},
        {"object record", header + Bytes({0x0C}), 17, "found 0x0C"},
        {"truncated object id", header + Bytes({0x06, 0x01}), 19, "object id"},
        {"wrong object id", wrongObjectId, 18, "object id is 2, expected 1"},
        {"no length prefix", body, 22, "ends inside the text's length prefix"},
        {"unfinished prefix", body + Bytes({0x80, 0x80}), 24, "length prefix"},
        {"6-byte prefix", body + Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x00}), 22,
         "longer than five bytes"},
        {"prefix above int32", body + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), 22,
         "exceeds 2147483647"},
        {"length past end", body + Bytes({0x05}) + "abc", 22,
         "length 5 goes past the end of the file (3 bytes left)"},
        {"huge length past end", body + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07}) + "abc", 22,
         "length 2147483647 goes past the end"},
        {"invalid UTF-8", body + Bytes({0x03, 'a', 0xC3, 'b', 0x0B}), 24, "invalid UTF-8"},
        {"overlong UTF-8", body + Bytes({0x02, 0xC0, 0xAF, 0x0B}), 23, "invalid UTF-8"},
        {"UTF-8 surrogate", body + Bytes({0x03, 0xED, 0xA0, 0x80, 0x0B}), 23, "invalid UTF-8"},
        {"UTF-8 above U+10FFFF", body + Bytes({0x04, 0xF4, 0x90, 0x80, 0x80, 0x0B}), 23,
         "invalid UTF-8"},
        {"UTF-8 cut by the length", body + Bytes({0x01, 0xC3, 0xA9, 0x0B}), 23, "invalid UTF-8"},
        {"missing end", good.substr(0, good.size() - 1), good.size() - 1,
         "missing the message end record"},
        {"other end byte", good.substr(0, good.size() - 1) + "\x0C", good.size() - 1, "found 0x0C"},
        {"trailing byte", good + std::string(1, '\0'), good.size(), "1 trailing byte(s)"},
        {"second message", good + good, good.size(), "trailing byte(s)"},
    };
    for (const Rejection& rejection : cases) {
        SaveResult<std::string_view> decoded = DecodeSaveFileText(rejection.bytes);
        // Stops the test here, since an accepted file has no error to inspect.
        ASSERT_FALSE(decoded.ok()) << rejection.name;
        EXPECT_EQ(decoded.error().offset, rejection.offset) << rejection.name;
        EXPECT_NE(decoded.error().reason.find(rejection.reason), std::string::npos)
            << rejection.name << ": " << decoded.error().reason;
    }
}

TEST(SaveFileCodec, JsonErrorsInsideTheFileGiveTheirFileOffset) {
    const std::string text = R"({"sessionCount":"seven"})";
    SaveResult<SavedDatas> decoded = DecodeSavedDatas(Encoded(text));
    ASSERT_FALSE(decoded.ok());
    // The 1 is the length prefix, which takes one byte because the text is shorter than 128 bytes.
    // The text thus starts at 23, and the bad value, 16 bytes into it, is reported at 39.
    const std::size_t textStart = header.size() + stringRecordStart.size() + 1;
    EXPECT_EQ(decoded.error().offset, textStart + text.find("\"seven\""));
    EXPECT_EQ(decoded.error().field, "sessionCount");
    EXPECT_EQ(decoded.error().Message(),
              "expected a whole number from 0 to 4294967295, found a text (byte " +
                  std::to_string(textStart + text.find("\"seven\"")) + ", sessionCount)");
}

} // namespace
} // namespace Tovel
