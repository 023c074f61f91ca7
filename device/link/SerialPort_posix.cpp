#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "SerialPort.h"
#include "errors.h"

namespace palvex {
namespace {

using Clock = std::chrono::steady_clock;

std::string systemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

int millisecondsUntil(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until fd is ready for `events` or the deadline passes; false on time-out.
bool waitFor(int fd, short events, Clock::time_point deadline, const std::string& path) {
    for (;;) {
        pollfd pfd{fd, events, 0};
        int ready = ::poll(&pfd, 1, millisecondsUntil(deadline));
        if (ready > 0) {
            if (pfd.revents & (POLLERR | POLLNVAL)) {
                throw IoError("serial line error on " + path);
            }
            return true;
        }
        if (ready == 0) {
            return false;
        }
        if (errno != EINTR) {
            throw IoError(systemError("cannot wait for", path));
        }
    }
}

// Raw binary line: no break, parity or CR/NL translation, no XON/XOFF, no echo, and no
// control characters, so that the frame end byte 0x03 never raises an interrupt.
void configureLine(int fd) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        return;  // not a terminal we can tune; the line settings stay as the driver has them
    }
    ::cfmakeraw(&tio);
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, B115200);
    ::cfsetospeed(&tio, B115200);
    ::tcsetattr(fd, TCSANOW, &tio);
}

}  // namespace

std::string SerialPort::pathForName(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return name;
    }
    return "/dev/" + name;
}

SerialPort::SerialPort(const std::string& name, PortTimeouts timeouts)
    : m_path(pathForName(name)), m_timeouts(timeouts) {
    m_fd = ::open(m_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        throw IoError(systemError("cannot open", m_path));
    }
    if (::isatty(m_fd) && ::ioctl(m_fd, TIOCEXCL) != 0 && errno != ENOTTY) {
        int saved = errno;
        ::close(m_fd);
        errno = saved;
        throw IoError(systemError("cannot lock", m_path));
    }
    configureLine(m_fd);
}

SerialPort::~SerialPort() {
    if (m_fd >= 0) {
        // Release the exclusive lock explicitly: a pseudo-terminal whose other end stays open
        // would otherwise keep it and refuse the next connection.
        ::ioctl(m_fd, TIOCNXCL);
        ::close(m_fd);
    }
}

std::size_t SerialPort::read(uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::size_t got = 0;
    Clock::time_point deadline = Clock::now() + m_timeouts.readTotal(size);
    while (got < size) {
        Clock::time_point waitUntil = deadline;
        if (got > 0) {
            waitUntil = std::min(deadline, Clock::now() + m_timeouts.readInterval);
        }
        if (!waitFor(m_fd, POLLIN, waitUntil, m_path)) {
            break;
        }
        ssize_t n = ::read(m_fd, data + got, size - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (n == 0) {
            break;  // end of file: nothing more will come within this read
        } else if (errno != EAGAIN && errno != EINTR) {
            throw IoError(systemError("cannot read from", m_path));
        }
    }
    return got;
}

void SerialPort::write(const uint8_t* data, std::size_t size) {
    // A tty may take fewer bytes than offered; keep writing until all are out or the write
    // time-out of the whole request has passed.
    Clock::time_point deadline = Clock::now() + m_timeouts.writeTotal(size);
    std::size_t written = 0;
    while (written < size) {
        ssize_t n = ::write(m_fd, data + written, size - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            throw IoError(systemError("cannot write to", m_path));
        }
        if (!waitFor(m_fd, POLLOUT, deadline, m_path)) {
            throw TimeoutError("write time-out on " + m_path);
        }
    }
}

}  // namespace palvex
