#pragma once

#include <string>

#include "EmulatorProcess.h"
#include "api/guarded.h"
#include "palvex/device.h"

namespace palvex::test {

// A device object on the emulator's port with the tests' short time-outs, used through the
// exported interface like any caller would.
class ConnectedDevice {
public:
    explicit ConnectedDevice(const EmulatorProcess& emulator, const std::string& database = "")
        : m_handle(handleOf(new Device(emulator.port(), database, kTestTimeouts))) {}
    ~ConnectedDevice() { DeletePalvexDevice(m_handle); }
    ConnectedDevice(const ConnectedDevice&) = delete;
    ConnectedDevice& operator=(const ConnectedDevice&) = delete;

    PalvexDeviceHandle operator*() const { return m_handle; }

private:
    PalvexDeviceHandle m_handle;
};

// The names of the request frames the PC sent, in order.
inline std::vector<std::string> requestNames(const EmulatorProcess& emulator) {
    std::vector<std::string> names;
    for (const auto& frame : emulator.frames()) {
        if (frame.value("dir", "") == "rx") {
            names.push_back(frame.value("name", ""));
        }
    }
    return names;
}

}  // namespace palvex::test
