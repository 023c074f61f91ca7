// palvexctl: scripted access to the myometer through the device library.
#include <cstdio>
#include <exception>
#include <string>

#include "commands.h"

using namespace palvexctl;

namespace {

// One text is shared by the general usage and by each command's help, so both list the same global
// options.
constexpr const char* kGlobalOptions =
    "  --port PORT        serial port of the device (ttyACM0, or a path such as /dev/pts/3)\n"
    "  --db FILE          database file for the commands that store device data\n"
    "  --codepage NAME    8-bit code page of the device's texts (default WINDOWS-1252)\n"
    "  --help             help for palvexctl or for one command\n";

// The groups are concatenated in the order identity, maintenance, download. That order is the
// order of the command listing and of the name search in main. If two groups used one name, the
// earlier group's command would win, because main returns on the first match.
std::vector<Command> allCommands() {
    std::vector<Command> commands;
    for (auto group : {identityCommands, maintenanceCommands, downloadCommands}) {
        std::vector<Command> more = group();
        commands.insert(commands.end(), more.begin(), more.end());
    }
    return commands;
}

void printUsage(const std::vector<Command>& commands) {
    std::printf("Usage: palvexctl [options] COMMAND [command options]\n\nOptions:\n%s\nCommands:\n",
                kGlobalOptions);
    for (const Command& c : commands) {
        // Names are padded to 12 columns so the summaries line up.
        std::printf("  %-12s %s\n", c.name, c.summary);
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        CommandLine line(argc, argv);
        const std::vector<Command> commands = allCommands();
        // An empty result means no command was named. The usage is printed and the exit status is
        // 0 only when --help was given, otherwise 2.
        std::optional<std::string> name = line.takeCommand();
        if (!name) {
            printUsage(commands);
            return line.flag("help") ? 0 : 2;
        }
        for (const Command& c : commands) {
            if (*name != c.name) {
                continue;
            }
            // --help after a known command prints that command's help and returns without calling
            // its function.
            if (line.flag("help")) {
                std::printf("Usage: palvexctl [options] %s %s\n\n%s\n\n%s\nOptions:\n%s", c.name,
                            c.usage, c.summary, c.help, kGlobalOptions);
                return 0;
            }
            return c.run(line);
        }
        // Reached only when no registered name matched.
        throw UsageError("unknown command '" + *name + "' (see palvexctl --help)");
    } catch (const UsageError& e) {
        std::fprintf(stderr, "palvexctl: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "palvexctl: unexpected error: %s\n", e.what());
        return 1;
    }
}
