#pragma once

#include <string>

#include "CommandLine.h"
#include "palvex/device.h"

namespace palvexctl {

// One device object for the length of a command, opened from --port, --db and --codepage.
class DeviceSession {
public:
    explicit DeviceSession(const CommandLine& line);
    ~DeviceSession() { DeletePalvexDevice(m_device); }
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    PalvexDeviceHandle handle() const { return m_device; }
    const std::string& port() const { return m_port; }

private:
    std::string m_port;
    PalvexDeviceHandle m_device = nullptr;
};

}  // namespace palvexctl
