// Starts the real palvex-emulator binary and talks to it through the PC's own port and link
// classes: the path on its first output line, one request, a stored person that reaches the
// dump in UTF-8 after crossing the line in windows-1252.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "DeviceLink.h"
#include "SerialPort.h"
#include "palvex.pb.h"

namespace palvex {
namespace {

// How long the emulator may take to start and print its port.
constexpr int kStartBudgetMs = 10000;

class EmulatorProcess {
public:
    explicit EmulatorProcess(const std::vector<std::string>& args) {
        int out[2];
        if (::pipe(out) != 0) {
            throw std::runtime_error("pipe failed");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> all{PALVEX_EMULATOR_PATH};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& arg : all) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        m_out = out[0];
        if (rc != 0) {
            throw std::runtime_error("cannot start " + all[0]);
        }
    }

    ~EmulatorProcess() {
        if (m_pid > 0) {
            stop();
        }
        ::close(m_out);
    }

    // The first output line, waiting at most kStartBudgetMs for it.
    std::string firstLine() {
        std::string line;
        auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartBudgetMs);
        char c = 0;
        while (line.empty() || line.back() != '\n') {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd pfd{m_out, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&pfd, 1, static_cast<int>(left.count())) <= 0 ||
                ::read(m_out, &c, 1) != 1) {
                throw std::runtime_error("the emulator printed no port");
            }
            line.push_back(c);
        }
        line.pop_back();
        return line;
    }

    // Sends SIGTERM and returns the exit status.
    int stop() {
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
};

TEST(EmulatorSmoke, AnswersOverItsPseudoTerminalAndDumpsWhatThePcStored) {
    auto dump = std::filesystem::temp_directory_path() /
                ("palvex-emulator-smoke-" + std::to_string(::getpid()) + ".json");
    EmulatorProcess emulator({"--dump", dump.string()});
    const std::string path = emulator.firstLine();
    ASSERT_EQ(path.rfind("/dev/", 0), 0u) << path;

    {
        // The line's own time-outs: nothing here waits for silence, and a loaded machine
        // (sanitizers, parallel builds) may take a while to answer.
        DeviceLink link(std::make_unique<SerialPort>(path));
        auto info = link.requestMessage<SystemInfo>(FrameType::CmdGetSystemInfo);
        EXPECT_EQ(info.sernum(), "PLV-000001");
        EXPECT_EQ(info.swvers(), "2.4.1");

        Person person;
        person.set_uid(0x6700000000000001);
        person.set_lname("Müller");
        link.sendMessage(FrameType::CmdPutPerson, person);
    }
    ASSERT_EQ(emulator.stop(), 0);

    std::ifstream in(dump);
    auto stored = nlohmann::json::parse(in);
    std::filesystem::remove(dump);
    ASSERT_EQ(stored["persons"].size(), 1u);
    EXPECT_EQ(stored["persons"][0]["lname"], "Müller");
}

}  // namespace
}  // namespace palvex
