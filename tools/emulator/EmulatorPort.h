#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "ByteStream.h"

namespace palvex::emulator {

// The device's end of the line: the master side of a pseudo-terminal, or an existing serial
// device. Reads wait a short time so that a frame cut short ends the read instead of the
// emulator; writes wait for a slow reader, but not forever.
class EmulatorPort final : public ByteStream {
public:
    // Opens a pseudo-terminal whose slave side (path()) the PC opens as its serial port.
    // Throws IoError.
    static std::unique_ptr<EmulatorPort> openPseudoTerminal();
    // Opens `path` as a raw serial line. Throws IoError.
    static std::unique_ptr<EmulatorPort> openSerialDevice(const std::string& path);

    ~EmulatorPort() override;
    EmulatorPort(const EmulatorPort&) = delete;
    EmulatorPort& operator=(const EmulatorPort&) = delete;

    // The path the PC opens.
    const std::string& path() const { return m_path; }

    // True when bytes are waiting; false after `timeout` or when a signal arrived.
    bool waitReadable(std::chrono::milliseconds timeout);

    std::size_t read(uint8_t* data, std::size_t size) override;
    void write(const uint8_t* data, std::size_t size) override;

private:
    EmulatorPort(int fd, int keepAliveFd, std::string path);

    int m_fd;
    // The emulator's own descriptor of the pseudo-terminal's slave side: while it is open the
    // line survives the PC closing and reopening its port.
    int m_keepAliveFd;
    std::string m_path;
};

}  // namespace palvex::emulator
