/*
 * Opens the device's end of the serial line, either a pseudo-terminal master or an existing serial
 * device, and moves bytes over it with bounded waits. Both factories put the line in raw mode and
 * return an EmulatorPort that owns the descriptors, which the destructor closes. Reads poll
 * briefly and return zero on silence, so the caller decides whether to retry or give up. Writes
 * loop over partial writes, wait for room when the line is full, and throw TimeoutError when no
 * room comes.
 */
#include "EmulatorPort.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "errors.h"

namespace palvex::emulator {
namespace {

// A read that gets nothing for this long returns empty; the frame layer's budget of empty
// reads then gives up on a frame cut short after a fraction of a second.
constexpr int kReadTimeoutMs = 100;
// A PC that takes nothing for this long has gone away; the frame being written is dropped.
constexpr int kWriteTimeoutMs = 2000;

// strerror reads errno at the moment of the call, so callers that run close() first must restore
// errno before getting here.
std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

void makeRaw(int fd) {
    termios tio{};
    // Raw mode is set only when the attributes can be read; a descriptor that is not a terminal is
    // left as it is.
    if (::tcgetattr(fd, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(fd, TCSANOW, &tio);
    }
}

// Waits for `events` on fd; false on time-out or a signal.
bool waitFor(int fd, short events, int timeoutMs) {
    pollfd pfd{fd, events, 0};
    int ready = ::poll(&pfd, 1, timeoutMs);
    // A signal counts as a time-out: EINTR gives false, not an exception.
    if (ready < 0 && errno != EINTR) {
        throw IoError(systemError("cannot wait for the line"));
    }
    return ready > 0;
}

}  // namespace

std::unique_ptr<EmulatorPort> EmulatorPort::openPseudoTerminal() {
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) {
        throw IoError(systemError("cannot open a pseudo-terminal"));
    }
    const char* name = nullptr;
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || !(name = ::ptsname(master))) {
        // close() may overwrite errno, so it is saved and restored for the message.
        int saved = errno;
        ::close(master);
        errno = saved;
        throw IoError(systemError("cannot prepare the pseudo-terminal"));
    }
    std::string path = name;
    int slave = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        int saved = errno;
        ::close(master);
        errno = saved;
        throw IoError(systemError("cannot open " + path));
    }
    // Terminal attributes belong to the line, not to a descriptor, so raw mode set here also holds
    // when the PC opens the same path.
    makeRaw(slave);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    return std::unique_ptr<EmulatorPort>(new EmulatorPort(master, slave, std::move(path)));
}

std::unique_ptr<EmulatorPort> EmulatorPort::openSerialDevice(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        throw IoError(systemError("cannot open " + path));
    }
    makeRaw(fd);
    // -1 tells the destructor there is no keep-alive descriptor, so only m_fd is closed.
    return std::unique_ptr<EmulatorPort>(new EmulatorPort(fd, -1, path));
}

EmulatorPort::EmulatorPort(int fd, int keepAliveFd, std::string path)
    : m_fd(fd), m_keepAliveFd(keepAliveFd), m_path(std::move(path)) {}

EmulatorPort::~EmulatorPort() {
    if (m_keepAliveFd >= 0) {
        ::close(m_keepAliveFd);
    }
    ::close(m_fd);
}

bool EmulatorPort::waitReadable(std::chrono::milliseconds timeout) {
    return waitFor(m_fd, POLLIN, static_cast<int>(timeout.count()));
}

std::size_t EmulatorPort::read(uint8_t* data, std::size_t size) {
    if (!waitFor(m_fd, POLLIN, kReadTimeoutMs)) {
        return 0;
    }
    // Zero comes back for a time-out, end of file, EAGAIN or EINTR alike; only other errors throw.
    ssize_t n = ::read(m_fd, data, size);
    if (n > 0) {
        return static_cast<std::size_t>(n);
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
        throw IoError(systemError("cannot read from " + m_path));
    }
    return 0;
}

void EmulatorPort::write(const uint8_t* data, std::size_t size) {
    std::size_t written = 0;
    while (written < size) {
        // Partial writes move `written` on. EAGAIN, EINTR or a zero result wait up to
        // kWriteTimeoutMs for room, so a PC that stops reading ends the write with TimeoutError
        // after about 2 s without progress.
        ssize_t n = ::write(m_fd, data + written, size - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            throw IoError(systemError("cannot write to " + m_path));
        } else if (!waitFor(m_fd, POLLOUT, kWriteTimeoutMs)) {
            throw TimeoutError("nobody reads " + m_path);
        }
    }
}

}  // namespace palvex::emulator
