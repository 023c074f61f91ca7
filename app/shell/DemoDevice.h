#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryFile>

// The simulated device of the demo mode: palvex-emulator, found next to the
// program, serving a generated set of persons, patterns and measurements on a
// pseudo-terminal for as long as this object lives.
class DemoDevice {
public:
    DemoDevice() = default;
    ~DemoDevice();
    DemoDevice(const DemoDevice&) = delete;
    DemoDevice& operator=(const DemoDevice&) = delete;

    // Starts the emulator: its port, or empty text with *error set.
    QString Start(QString* error);

private:
    QTemporaryFile fixture_;
    QProcess emulator_;
};
