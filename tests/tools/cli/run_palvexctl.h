#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace palvex::test {

// The output and exit code of one palvexctl run.
struct CommandResult {
    int exitCode;
    std::string output;  // standard output and error together
};

inline CommandResult palvexctl(const std::string& arguments) {
    const std::string command = std::string(PALVEXCTL_PATH) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace palvex::test
