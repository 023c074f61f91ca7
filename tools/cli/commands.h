#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CommandLine.h"

namespace palvexctl {

struct Command {
    const char* name;
    const char* usage;    // what follows the command name
    const char* summary;  // one line for the command list
    const char* help;     // the rest of `palvexctl COMMAND --help`
    std::function<int(CommandLine&)> run;
};

// Every command group contributes its commands here.
std::vector<Command> identityCommands();
std::vector<Command> maintenanceCommands();
std::vector<Command> downloadCommands();

}  // namespace palvexctl
