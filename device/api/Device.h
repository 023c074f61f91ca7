#pragma once

#include <memory>
#include <optional>
#include <string>

#include "download/person_download.h"
#include "link/DeviceCommands.h"
#include "link/DeviceLink.h"
#include "link/PortTimeouts.h"

namespace palvex {

// The device object behind a handle: the link to one device and what the library keeps
// between calls on it.
class Device {
public:
    // Opens the port; throws IoError when it cannot be opened.
    Device(const std::string& portName, std::string databasePath, PortTimeouts timeouts = {});

    DeviceCommands& commands() { return m_commands; }
    DeviceLink& link() { return m_link; }
    const std::string& databasePath() const { return m_databasePath; }

    // Name of the last subject the person download found without data.
    std::optional<std::string> lastEmptyPersonName;
    // Where the person download goes on with the device's list.
    PersonDownloadState personDownload;

    // Texts handed out through the C interface live here until the next call replaces them.
    const char* keepText(std::string text);

private:
    DeviceLink m_link;
    DeviceCommands m_commands;
    // Passed to SQLite as it is, never spliced into a connection text.
    std::string m_databasePath;
    std::string m_returnedText;
};

}  // namespace palvex
