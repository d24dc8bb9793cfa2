/*
 * Tests the command-line save tool by running it on files in a temporary folder. JSON records go
 * in through write, and check and dump read the resulting saves back; the expected bytes and text
 * come from the game's own codec and JSON functions, called in the test process. The remaining
 * tests cover damaged saves, values out of range, records that must be refused and wrong
 * arguments. Exit code 0 stands for success, 1 for a file or record that is not acceptable and 2
 * for bad usage.
 */
#include "engine/platform/atomic_file.h"
#include "game/data/save_file_codec.h"
#include "game/data/saved_datas_json.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tovel {
namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& file) {
    std::string text;
    Engine::ReadWholeFile(file, text);
    return text;
}

// Binary mode writes the bytes unchanged. The stream is a temporary that closes at the end of the
// statement, so the file is complete before the tool is started on it.
void WriteText(const fs::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary) << text;
}

class TovelSaveTool : public ::testing::Test {
protected:
    // Runs the built tool directly (no shell), capturing both output streams.
    Testing::ProgramRun Run(const std::vector<std::string>& args) {
        return Testing::RunProgram(TOVEL_SAVE_EXE, args, m_folder.Path());
    }

    std::string In(const char* name) const { return (m_folder.Path() / name).string(); }

    Testing::TempFolder m_folder;
};

// Gathers values that are easily lost on the way: escaped quotes and a non-ASCII letter, a nested
// value under a key to be skipped, the largest unsigned 64-bit number, a whole number written as
// 3.0, a negative zero, and 1e-45, which is about the smallest step of single precision.
const char* const recordJson = R"({
    "sessionCount": 4, "appVersion": "1.2 \"beta\" é",
    "notAField": [1, 2, {"x": null}],
    "currencyDictionary": {"keys": ["Soft", "Gem"], "values": [18446744073709551615, 3.0]},
    "plantsDatasByPosByWorld": [{"keys": [{"x": -0.0, "y": 1e-45, "z": 2.5}],
                                 "values": [{"plantTypeIndex": 2, "growthProgression": 0.75}]}]
})";

TEST_F(TovelSaveTool, WriteCheckAndDumpRoundTrip) {
    WriteText(In("record.json"), recordJson);
    const Testing::ProgramRun write = Run({"write", In("record.json"), In("product.sav")});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    EXPECT_EQ(write.err, "");

    // The same text is read and encoded inside the test, which gives the bytes the tool's file
    // must match exactly.
    SavedDatas record = ReadSavedDatasJson(recordJson).value();
    EXPECT_EQ(FileText(In("product.sav")), EncodeSavedDatas(record).value())
        << "the tool writes the record as the game writes it";

    const Testing::ProgramRun check = Run({"check", In("product.sav")});
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.out, "valid\n");

    const Testing::ProgramRun dump = Run({"dump", In("product.sav")});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(dump.out, WriteSavedDatasJson(record, JsonLayout::Indented) + "\n");
    EXPECT_LT(dump.out.find("\"lastApplicationLaunchTime\""), dump.out.find("\"sessionCount\""))
        << "keys in declared order";

    // Feeding the dump back to write must give the same save, which shows that the JSON form loses
    // nothing the bytes hold.
    WriteText(In("dumped.json"), dump.out);
    EXPECT_EQ(Run({"write", In("dumped.json"), In("again.sav")}).exitCode, 0);
    EXPECT_EQ(FileText(In("again.sav")), FileText(In("product.sav")));
}

TEST_F(TovelSaveTool, CheckAndDumpSayWhereAndWhyAFileIsUnreadable) {
    SavedDatas record;
    std::string bytes = EncodeSavedDatas(record).value();
    // The last byte is the end record, so dropping it leaves a save that is whole except for its
    // end. With n bytes left, numbered 0 to n-1, the error is reported at byte n, where the
    // missing one would stand.
    bytes.pop_back();
    WriteText(In("cut.sav"), bytes);

    const Testing::ProgramRun check = Run({"check", In("cut.sav")});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.out, "invalid: missing the message end record (0x0B) (byte " +
                             std::to_string(bytes.size()) + ")\n");

    const Testing::ProgramRun dump = Run({"dump", In("cut.sav")});
    EXPECT_EQ(dump.exitCode, 1);
    // A failed dump explains itself on stderr and prints nothing to stdout, while check gives its
    // verdict on stdout.
    EXPECT_EQ(dump.out, "");
    EXPECT_NE(dump.err.find("missing the message end record"), std::string::npos);

    const Testing::ProgramRun missing = Run({"check", In("absent.sav")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
}

TEST_F(TovelSaveTool, CheckReportsValuesOutOfRange) {
    WriteText(In("odd.json"), R"({"currentChoices":[{"choiceName":"A","currentChoiceState":42}],)"
                              R"("currentBuffs":[{"buffType":-9}]})");
    // Writing accepts numbers that match no known value; it is check that reports them.
    ASSERT_EQ(Run({"write", In("odd.json"), In("odd.sav")}).exitCode, 0);
    const Testing::ProgramRun check = Run({"check", In("odd.sav")});
    EXPECT_EQ(check.exitCode, 1);
    // Compared whole: check goes on after its first finding, prints one line for each, and does
    // not add "valid".
    EXPECT_EQ(check.out, "out of range: currentChoices[0].currentChoiceState is 42, which is no "
                         "known value; the entry is dropped\n"
                         "out of range: currentBuffs[0].buffType is -9, which is no known value; "
                         "the entry is dropped\n");
}

TEST_F(TovelSaveTool, WriteRefusesAnInvalidRecordAndKeepsTheOldFile) {
    // Any recognizable text will do here, since the test only asks whether the target keeps its
    // contents when the record is refused.
    WriteText(In("product.sav"), "old bytes");
    WriteText(In("bad.json"), R"({"currencyDictionary":{"keys":["Soft"],"values":[-1]}})");
    const Testing::ProgramRun write = Run({"write", In("bad.json"), In("product.sav")});
    EXPECT_EQ(write.exitCode, 1);
    // The position counts from zero: the opening bracket of "values" is byte 48, so the minus sign
    // of -1 is byte 49.
    EXPECT_NE(write.err.find("found -1 (byte 49, currencyDictionary.values[0])"), std::string::npos)
        << write.err;
    EXPECT_EQ(FileText(In("product.sav")), "old bytes");

    const Testing::ProgramRun intoFile =
        Run({"write", In("bad.json"), In("product.sav") + "/x.sav"});
    EXPECT_EQ(intoFile.exitCode, 1);
}

TEST_F(TovelSaveTool, BadUsageExitsWithTwo) {
    // In order: no command, an unknown command, too few arguments, too many, too few again, and an
    // extra argument after --help.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"frobnicate"}, {"dump"}, {"check", "a", "b"}, {"write", "a"}, {"--help", "x"}};
    for (const auto& args : cases) {
        const Testing::ProgramRun run = Run(args);
        // The empty case has no first argument to name in the message.
        EXPECT_EQ(run.exitCode, 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_NE(run.err.find("tovel-save:"), std::string::npos);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_NE(Run({"frobnicate"}).err.find("unknown command 'frobnicate'"), std::string::npos);
    const Testing::ProgramRun help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // the output begins with this text.
    EXPECT_EQ(help.out.rfind("Usage: tovel-save", 0), 0u);
}

} // namespace
} // namespace Tovel
