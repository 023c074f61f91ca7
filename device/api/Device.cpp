/*
 * Opens the serial link, wrapped for tracing when that is asked for, hands it to the command
 * layer, and keeps the last text returned through the C interface.
 */
#include "Device.h"

#include "link/SerialPort.h"
#include "link/TracingStream.h"

namespace palvex {

// m_link is declared before m_commands, so it is built first and is ready when m_commands receives
// it.
Device::Device(const std::string& portName, std::string databasePath, PortTimeouts timeouts)
    : m_link(TracingStream::wrapIfRequested(std::make_unique<SerialPort>(portName, timeouts))),
      m_commands(m_link),
      m_databasePath(std::move(databasePath)) {}

const char* Device::keepText(std::string text) {
    m_returnedText = std::move(text);
    return m_returnedText.c_str();
}

}  // namespace palvex
