// The serial port against a real pseudo-terminal, the same kind of line the emulator uses.
#include "SerialPort.h"

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "errors.h"

namespace palvex {
namespace {

using Bytes = std::vector<uint8_t>;

const PortTimeouts kFast = PortTimeouts::scaledDown(25);

class PseudoTerminal {
public:
    PseudoTerminal() {
        char name[256];
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
            throw std::runtime_error("openpty failed");
        }
        m_path = name;
    }
    ~PseudoTerminal() {
        ::close(m_master);
        ::close(m_slave);
    }
    const std::string& path() const { return m_path; }
    int master() const { return m_master; }

    // Everything that arrives at the far end until `size` bytes are in or the line is idle
    // for a second.
    Bytes receive(std::size_t size) const {
        Bytes got(size);
        std::size_t n = 0;
        while (n < size) {
            pollfd pfd{m_master, POLLIN, 0};
            if (::poll(&pfd, 1, 1000) <= 0) {
                break;
            }
            ssize_t r = ::read(m_master, got.data() + n, std::min<std::size_t>(size - n, 512));
            if (r <= 0) {
                break;
            }
            n += static_cast<std::size_t>(r);
        }
        got.resize(n);
        return got;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
};

TEST(SerialPort, MissingPortDoesNotOpen) {
    EXPECT_THROW(SerialPort("/dev/palvex-no-such-port"), IoError);
}

TEST(SerialPort, BareNamesAreLookedUpUnderDev) {
    EXPECT_EQ(SerialPort::pathForName("ttyACM0"), "/dev/ttyACM0");
    EXPECT_EQ(SerialPort::pathForName("/dev/pts/3"), "/dev/pts/3");
}

TEST(SerialPort, BinaryBytesPassUnchangedBothWays) {
    PseudoTerminal pty;
    SerialPort port(pty.path(), kFast);
    // End of frame, XON/XOFF, CR/NL, interrupt and end-of-file characters of a cooked line.
    const Bytes special{0x03, 0x11, 0x13, 0x0D, 0x0A, 0x04, 0x1A, 0x7F, 0x00, 0xFF};
    port.write(special.data(), special.size());
    EXPECT_EQ(pty.receive(special.size()), special);

    ASSERT_EQ(::write(pty.master(), special.data(), special.size()),
              static_cast<ssize_t>(special.size()));
    Bytes got(special.size());
    std::size_t n = 0;
    while (n < got.size()) {
        std::size_t r = port.read(got.data() + n, got.size() - n);
        ASSERT_GT(r, 0u) << "bytes lost after " << n;
        n += r;
    }
    EXPECT_EQ(got, special);
}

TEST(SerialPort, LargeWriteGoesOutWholeWhileTheFarEndReadsSlowly) {
    PseudoTerminal pty;
    PortTimeouts generous;  // the default write time-out grows with the size
    SerialPort port(pty.path(), generous);
    Bytes big(256 * 1024);
    for (std::size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<uint8_t>(i * 7);
    }
    Bytes received;
    std::thread reader([&] { received = pty.receive(big.size()); });
    port.write(big.data(), big.size());
    reader.join();
    EXPECT_EQ(received, big);
}

TEST(SerialPort, SilentLineReadsNothing) {
    PseudoTerminal pty;
    SerialPort port(pty.path(), kFast);
    uint8_t byte;
    EXPECT_EQ(port.read(&byte, 1), 0u);
}

}  // namespace
}  // namespace palvex
