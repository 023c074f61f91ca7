#pragma once

#include <QStringList>

namespace palvex {

// Lists the serial ports a device may be attached to.
class PortEnumerator {
public:
    virtual ~PortEnumerator() = default;
    virtual QStringList Ports() const = 0;
};

// The USB serial ports of this computer (ports with a USB vendor id), by name.
class SerialPortEnumerator : public PortEnumerator {
public:
    QStringList Ports() const override;
};

}  // namespace palvex
