/*
 * Lists serial port names in the system's order, keeping only ports that carry a USB vendor
 * identifier.
 */
#include "PortEnumerator.h"

#include <QSerialPortInfo>

namespace palvex {

QStringList SerialPortEnumerator::Ports() const {
    QStringList ports;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        if (port.hasVendorIdentifier()) {
            ports << port.portName();
        }
    }
    return ports;
}

}  // namespace palvex
