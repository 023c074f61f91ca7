#pragma once

#include <QWidget>

#include "DeviceLibrary.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace palvex {
class DeviceConnection;
}

// The Device settings page: the device's power settings, the port, its clock,
// the rotate check and the data backup commands (entire history download and
// erase, the device's log file).
class TfDeviceSettingsPage : public QWidget {
    Q_OBJECT

public:
    explicit TfDeviceSettingsPage(palvex::DeviceConnection& device, QWidget* parent = nullptr);

    // On opening the menu: the rotate check from the database, then the device
    // obtained silently (with the one-time settings push) for the port field.
    void Load();
    // "Get settings from device" for the power group.
    void ReadFromDevice();

    QComboBox* ShutDownField() const { return shutDown_; }
    QPushButton* ApplyButton() const { return apply_; }
    QCheckBox* RotateCheckBox() const { return rotateCheck_; }

signals:
    // Power settings stored in the device: the menu closes.
    void applied();
    // The Bluetooth port number was changed (and stored).
    void portChanged();
    // "Download entire measurement history": the download window in full mode.
    void fullDownloadRequested();

private:
    palvex::DeviceHandle obtain();
    void applyPower();
    void synchronizeTime();
    void deleteHistory();
    void saveLog();

    palvex::DeviceConnection& device_;
    QComboBox* shutDown_;
    QPushButton* apply_;
    QSpinBox* port_;
    QCheckBox* rotateCheck_;
    bool powerChanged_ = false;
};
