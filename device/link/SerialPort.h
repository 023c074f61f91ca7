#pragma once

#include <string>

#include "ByteStream.h"
#include "PortTimeouts.h"

namespace palvex {

// The device's USB serial port (or an emulator's pseudo-terminal), in raw 8N1 mode at
// 115200 baud, with the read and write time-outs of PortTimeouts. Opened exclusively.
// The operating-system part lives in one file per platform.
class SerialPort final : public ByteStream {
public:
    // Throws IoError when the port cannot be opened.
    explicit SerialPort(const std::string& name, PortTimeouts timeouts = {});
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    std::size_t read(uint8_t* data, std::size_t size) override;
    void write(const uint8_t* data, std::size_t size) override;

    const std::string& path() const { return m_path; }

    // The path a bare port name stands for on this platform ("ttyACM0" -> "/dev/ttyACM0");
    // a name that is already a path is kept as it is.
    static std::string pathForName(const std::string& name);

private:
    std::string m_path;
    PortTimeouts m_timeouts;
    int m_fd = -1;
};

}  // namespace palvex
