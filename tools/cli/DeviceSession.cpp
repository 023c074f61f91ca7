/*
 * Opens the device from --port and --db, using an empty path when --db is absent, then applies any
 * --codepage. A refused code page deletes the handle before throwing, since a failed constructor
 * runs no destructor.
 */
#include "DeviceSession.h"

namespace palvexctl {

DeviceSession::DeviceSession(const CommandLine& line) : m_port(line.required("port")) {
    std::string database = line.option("db").value_or("");
    m_device = NewPalvexDevice(m_port.c_str(), database.c_str());
    if (m_device == nullptr) {
        throw UsageError("cannot open the device port " + m_port);
    }
    if (auto codePage = line.option("codepage");
        codePage && PalvexDeviceSetCodePage(m_device, codePage->c_str()) != 1) {
        DeletePalvexDevice(m_device);
        throw UsageError("unknown code page " + *codePage);
    }
}

}  // namespace palvexctl
