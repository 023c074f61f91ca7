/*
 * Splits argv into positional words and options in one pass and answers lookups on them
 * afterwards. A word starting with "--" becomes an option: its value follows "=" or is the next
 * word, and the three known flags take none. A bare "--" stays positional. A repeated option keeps
 * its last value, because each assignment overwrites the map entry.
 */
#include "CommandLine.h"

namespace palvexctl {
namespace {

// Options that never take a value; every other option takes the next word.
bool isFlag(const std::string& name) {
    return name == "help" || name == "allow-add" || name == "full";
}

}  // namespace

CommandLine::CommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (word.rfind("--", 0) != 0 || word.size() == 2) {
            m_arguments.push_back(word);
            continue;
        }
        std::string name = word.substr(2);
        if (auto eq = name.find('='); eq != std::string::npos) {
            m_options[name.substr(0, eq)] = name.substr(eq + 1);
        } else if (isFlag(name)) {
            m_options[name] = "";
        } else if (i + 1 < argc) {
            // The next word is taken even if it starts with "--", so "--port --full" gives port
            // the value "--full".
            m_options[name] = argv[++i];
        } else {
            throw UsageError("option --" + name + " needs a value");
        }
    }
}

std::optional<std::string> CommandLine::takeCommand() {
    if (m_arguments.empty()) {
        return std::nullopt;
    }
    std::string command = m_arguments.front();
    m_arguments.erase(m_arguments.begin());
    return command;
}

std::optional<std::string> CommandLine::option(const std::string& name) const {
    auto it = m_options.find(name);
    if (it == m_options.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::string CommandLine::required(const std::string& name) const {
    auto value = option(name);
    // An option given empty, as in "--db=", counts as missing, and so does a bare flag.
    if (!value || value->empty()) {
        throw UsageError("missing --" + name);
    }
    return *value;
}

}  // namespace palvexctl
