#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace palvexctl {

// A failure the user must hear about; main prints it and exits non-zero.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `palvexctl [global options] COMMAND [command options] [arguments]`, split into the
// options (--name VALUE, --name=VALUE or a bare --flag) and the positional words.
class CommandLine {
public:
    CommandLine(int argc, char** argv);

    // The first positional word, removed from the rest.
    std::optional<std::string> takeCommand();

    bool flag(const std::string& name) const { return m_options.count(name) > 0; }
    std::optional<std::string> option(const std::string& name) const;
    std::string required(const std::string& name) const;
    const std::vector<std::string>& arguments() const { return m_arguments; }

private:
    std::map<std::string, std::string> m_options;
    std::vector<std::string> m_arguments;
};

}  // namespace palvexctl
