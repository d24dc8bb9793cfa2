// tovel-save: looks into and writes save files with the game's own codec.

#include "engine/platform/atomic_file.h"
#include "game/data/save_file_codec.h"
#include "game/data/saved_datas_json.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Tovel;

// These values are the exit statuses promised at the end of the usage text, so change both
// together.
constexpr int exitOk = 0;
constexpr int exitInvalid = 1;
constexpr int exitUsage = 2;

constexpr std::string_view usage =
    "Usage: tovel-save COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  dump FILE         print the record of save file FILE as indented JSON\n"
    "  check FILE        print \"valid\", or where and why FILE cannot be read, or each value\n"
    "                    out of range that the game would drop\n"
    "  write JSON FILE   check the JSON record in file JSON and write it as save file FILE\n"
    "  --help            print this text\n"
    "\n"
    "Exit status: 0 done, 1 unreadable input or failed write, 2 bad usage.\n";

// Writes by length rather than up to a terminator, so text need not end in a null character.
void Print(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

// Returns the exit code as well as printing, so that a command can report and leave in one return
// statement; Failure works the same way.
int UsageError(const std::string& message) {
    Print(stderr, "tovel-save: " + message + "\nTry 'tovel-save --help'.\n");
    return exitUsage;
}

int Failure(const std::string& message) {
    Print(stderr, "tovel-save: " + message + "\n");
    return exitInvalid;
}

// Reads the whole file, decodes it and prints the record as JSON. RemoveOutOfRangeValues is not
// called here, only in Check, so the record is shown as decoded.
int Dump(const std::string& file) {
    std::string bytes;
    if (const Engine::FileReadResult read = Engine::ReadWholeFile(file, bytes); !read) {
        return Failure(read.error);
    }
    SaveResult<SavedDatas> record = DecodeSavedDatas(bytes);
    if (!record) {
        return Failure(file + ": " + record.error().Message());
    }
    Print(stdout, WriteSavedDatasJson(record.value(), JsonLayout::Indented) + "\n");
    return exitOk;
}

int Check(const std::string& file) {
    std::string bytes;
    if (const Engine::FileReadResult read = Engine::ReadWholeFile(file, bytes); !read) {
        return Failure(read.error);
    }
    SaveResult<SavedDatas> record = DecodeSavedDatas(bytes);
    if (!record) {
        // A file that was read but does not decode is a finding, so it goes to stdout; a file that
        // could not be read is an error and goes to stderr. Both exit with 1.
        Print(stdout, "invalid: " + record.error().Message() + "\n");
        return exitInvalid;
    }
    // Readable, yet the game would replace these values when loading.
    const std::vector<std::string> outOfRange = record.value().RemoveOutOfRangeValues();
    // RemoveOutOfRangeValues worked on the decoded record in memory, and nothing writes it back,
    // so checking leaves the file as it was.
    for (const std::string& value : outOfRange) {
        Print(stdout, "out of range: " + value + "\n");
    }
    if (!outOfRange.empty()) {
        return exitInvalid;
    }
    Print(stdout, "valid\n");
    return exitOk;
}

// Parses the JSON, then encodes the record, and touches saveFile only after both have worked, so
// bad input leaves an existing save alone.
int Write(const std::string& jsonFile, const std::string& saveFile) {
    std::string text;
    if (const Engine::FileReadResult read = Engine::ReadWholeFile(jsonFile, text); !read) {
        return Failure(read.error);
    }
    SaveResult<SavedDatas> record = ReadSavedDatasJson(text);
    if (!record) {
        return Failure(jsonFile + ": " + record.error().Message());
    }
    // The record is written as the game writes it, not the input text as it was.
    const SaveResult<std::string> bytes = EncodeSavedDatas(record.value());
    if (!bytes) {
        return Failure(bytes.error().Message());
    }
    const Engine::FileWriteResult written = Engine::WriteFileAtomically(saveFile, bytes.value());
    if (!written) {
        return Failure(written.error);
    }
    return exitOk;
}

int Run(const std::vector<std::string>& args) {
    if (args.empty()) {
        return UsageError("no command given");
    }
    const std::string& command = args[0];
    const std::size_t operands = args.size() - 1;
    // Gives an empty string when the number of operands is right, or else the usage message. It
    // must run before args[1] or args[2] is read, since nothing else checks that they exist.
    const auto expect = [&](std::size_t count, const char* form) {
        return operands == count ? std::string() : std::string("usage: tovel-save ") + form;
    };
    if (command == "--help" || command == "-h") {
        if (operands != 0) {
            return UsageError("--help takes no arguments");
        }
        Print(stdout, usage);
        return exitOk;
    }
    if (command == "dump" || command == "check") {
        if (const std::string error = expect(1, command == "dump" ? "dump FILE" : "check FILE");
            !error.empty()) {
            return UsageError(error);
        }
        return command == "dump" ? Dump(args[1]) : Check(args[1]);
    }
    if (command == "write") {
        if (const std::string error = expect(2, "write JSON FILE"); !error.empty()) {
            return UsageError(error);
        }
        return Write(args[1], args[2]);
    }
    return UsageError("unknown command '" + command + "'");
}

} // namespace

// Skips argv[0], so args[0] in Run is the command.
int main(int argc, char** argv) {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
}
