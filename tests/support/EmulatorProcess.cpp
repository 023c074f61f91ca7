/*
 * Starts the emulator binary as a child process for one test, with its frame log, dump and
 * optional fixture in a fresh temporary folder, and reads back what it recorded. The constructor
 * forks and execs the emulator with stdout sent into a pipe and takes the first line it prints as
 * the port. frames() and requestsHex() reread the JSON-lines log on each call, so they see
 * everything logged up to that moment. stop() terminates and reaps the child once; stopAndDump()
 * belongs after the exchange being checked, and the destructor stops the process and deletes the
 * folder. generate() runs the emulator separately, only to build a fixture.
 */
#include "EmulatorProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace palvex::test {
namespace {

// How long an emulator may take to start and print its port.
constexpr int kStartBudgetMs = 10000;

// Reads the command's whole standard output through the shell in 64 KiB blocks until end of file;
// a failed start, or pclose reporting a non-zero status, throws instead of returning the output.
std::string runAndCapture(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        throw std::runtime_error("cannot run " + command);
    }
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, n);
    }
    if (::pclose(pipe) != 0) {
        throw std::runtime_error(command + " failed");
    }
    return out;
}

// Reads one byte at a time up to a newline and returns the line without it. Each byte may wait up
// to kStartBudgetMs; a timeout, a poll error or end of file (the child has exited) throws.
std::string readLine(int fd) {
    std::string line;
    char c;
    for (;;) {
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, kStartBudgetMs) <= 0 || ::read(fd, &c, 1) != 1) {
            throw std::runtime_error("the emulator did not print its port");
        }
        if (c == '\n') {
            return line;
        }
        line += c;
    }
}

}  // namespace

EmulatorProcess::EmulatorProcess(const nlohmann::json& fixture,
                                 const std::vector<std::string>& arguments) {
    char folder[] = "/tmp/palvex-emulator-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    m_folder = folder;
    // Every run logs its frames and dumps its store into its own mkdtemp folder, so two emulators
    // alive in one test do not share files.
    std::vector<std::string> words{PALVEX_EMULATOR_PATH, "--log", m_folder + "/frames.jsonl",
                                   "--dump", m_folder + "/dump.json"};
    // A null fixture starts the emulator without --fixture; any other fixture is first written to
    // the folder, since the option takes a file path.
    if (!fixture.is_null()) {
        std::ofstream(m_folder + "/fixture.json") << fixture.dump();
        words.insert(words.end(), {"--fixture", m_folder + "/fixture.json"});
    }
    words.insert(words.end(), arguments.begin(), arguments.end());

    int out[2];
    if (::pipe(out) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    m_pid = ::fork();
    // In the child, stdout becomes the pipe's write end, so the port line reaches the parent; if
    // execv returns, _exit(127) ends the child without running the parent's destructors or atexit
    // handlers.
    if (m_pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> argv;
        for (std::string& w : words) {
            argv.push_back(w.data());
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // The parent closed its copy of the write end first, so a child that dies before printing
    // gives end of file at once instead of a wait for the poll budget. On failure the child is
    // stopped before rethrowing, because no destructor runs for an object whose constructor
    // throws.
    try {
        m_port = readLine(out[0]);
    } catch (...) {
        ::close(out[0]);
        stop();
        throw;
    }
    ::close(out[0]);
}

EmulatorProcess::~EmulatorProcess() {
    stop();
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void EmulatorProcess::stop() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
        // Cleared, so a second call, such as the destructor after stopAndDump, sends no signal to
        // a pid that has already been reaped.
        m_pid = -1;
    }
}

std::vector<nlohmann::json> EmulatorProcess::frames() const {
    std::vector<nlohmann::json> frames;
    std::ifstream log(m_folder + "/frames.jsonl");
    // Each non-empty line of the log is one JSON frame; a line that is not valid JSON makes parse
    // throw.
    for (std::string line; std::getline(log, line);) {
        if (!line.empty()) {
            frames.push_back(nlohmann::json::parse(line));
        }
    }
    return frames;
}

std::vector<std::string> EmulatorProcess::requestsHex() const {
    std::vector<std::string> hex;
    for (const nlohmann::json& frame : frames()) {
        if (frame.value("dir", "") == "rx") {
            hex.push_back(frame.value("hex", ""));
        }
    }
    return hex;
}

nlohmann::json EmulatorProcess::stopAndDump() {
    // The process is stopped and reaped before the dump is opened, so the file is read only after
    // the emulator has exited.
    stop();
    std::ifstream dump(m_folder + "/dump.json");
    return nlohmann::json::parse(dump);
}

nlohmann::json EmulatorProcess::generate(int persons, int patterns, int measurements, int seed,
                                         const std::vector<std::string>& options) {
    std::string command = std::string(PALVEX_EMULATOR_PATH) + " --generate --persons " +
                          std::to_string(persons) + " --patterns " + std::to_string(patterns) +
                          " --measurements " + std::to_string(measurements) + " --seed " +
                          std::to_string(seed);
    for (const std::string& option : options) {
        // Each option is wrapped in single quotes, so the shell passes it as one word, spaces
        // included.
        command += " '" + option + "'";
    }
    return nlohmann::json::parse(runAndCapture(command));
}

}  // namespace palvex::test
