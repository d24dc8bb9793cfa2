/*
 * Checks one content folder from the command line: CheckContent does the reading, and main turns
 * its report into lines on stdout and an exit code that scripts can test.
 */
#include "game/app/content_check.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view Usage = "Usage: tovel-content check DIR\n"
                                   "  Reads every content file of DIR as the game does, and every\n"
                                   "  reference between them. Prints each problem (file, field,\n"
                                   "  reason) and exits with 1, or a one-line summary and exits\n"
                                   "  with 0. Exit code 2: bad command line.\n";

} // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "--help" || command == "-h") {
        std::fputs(Usage.data(), stdout);
        return 0;
    }
    // argc counts the program name, so exactly one folder must follow check. Usage goes to stderr
    // here, but to stdout when help was asked for.
    if (argc != 3 || command != "check") {
        std::fputs(Usage.data(), stderr);
        return 2;
    }
    const std::string folder = argv[2];
    const Tovel::ContentCheckReport report = Tovel::CheckContent(folder);
    for (const std::string& problem : report.problems) {
        std::printf("%s\n", problem.c_str());
    }
    // The count line comes after the problems themselves, for example "data: 1 problem" or "data:
    // 3 problems".
    if (!report.clean()) {
        std::printf("%s: %zu problem%s\n", folder.c_str(), report.problems.size(),
                    report.problems.size() == 1 ? "" : "s");
        return 1;
    }
    std::printf("%s: no problems (%s)\n", folder.c_str(), report.summary.c_str());
    return 0;
}
