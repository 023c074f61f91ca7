#pragma once

#include <QDialog>
#include <QThread>

#include "DeviceLibrary.h"

class QPushButton;

namespace palvex {

class DeviceConnection;
class TPlvInitComThread;

// The "Device connection" window: shown while a worker waits for the device to
// answer, until it does or the user cancels.
class TfCommunForm : public QDialog {
    Q_OBJECT

public:
    explicit TfCommunForm(DeviceConnection& device, QWidget* parent = nullptr, int retryMs = 500);
    ~TfCommunForm() override;

    // The device object for a command that needs the device: connects at once
    // when the device answers, else shows the window. 0 when the user cancelled
    // (the caller then stops without a message of its own). A port search in
    // progress is waited for first. The one-time device settings push follows.
    static DeviceHandle Obtain(DeviceConnection& device, QWidget* parent = nullptr);
    // Whether a connection window is open now.
    static bool IsShown();

    // The connection procedure: true when a device object exists afterwards.
    bool Run();

    void reject() override;

private:
    void onFinished(DeviceHandle handle, const QString& serial);

    DeviceConnection& device_;
    int retryMs_;
    QPushButton* cancel_;
    QThread thread_;
    TPlvInitComThread* worker_ = nullptr;
    bool finished_ = false;  // the worker has ended, before or while the window shows
};

}  // namespace palvex
