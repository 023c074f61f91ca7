/*
 * Shows and changes the settings of the connected measuring device: power-down time, Bluetooth
 * port number, clock, rotate check, and backup commands for the measurement history and the device
 * log. Commands go through obtain(), which asks TfCommunForm for the device, while Load and
 * synchronizeTime use ObtainSilently; a handle of 0 means no device and stops the command. Load
 * fills the rotate check and port field from the stored settings, and ReadFromDevice enables Apply
 * only for a device whose calibration is at least 1.
 */
#include "TfDeviceSettingsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "DeviceConnection.h"
#include "DeviceMaintenance.h"
#include "TfCommunForm.h"
#include "TfProgress.h"
#include "device_info.h"
#include "device_port.h"
#include "log_message.h"
#include "settings.h"
#include "settings_keys.h"

using namespace palvex;

namespace {

// True only for the exact stored text "Bluetooth"; any other or empty value counts as USB.
bool bluetoothMode() {
    return ReadSetting(keys::meter::BluetoothOrUSB) == QLatin1String("Bluetooth");
}

}  // namespace

TfDeviceSettingsPage::TfDeviceSettingsPage(DeviceConnection& device, QWidget* parent)
    : QWidget(parent),
      device_(device),
      shutDown_(new QComboBox(this)),
      apply_(new QPushButton(tr("Apply"), this)),
      port_(new QSpinBox(this)),
      rotateCheck_(new QCheckBox(tr("Disable rotate check"), this)) {
    auto* layout = new QVBoxLayout(this);

    auto* power = new QGroupBox(tr(" Power settings "), this);
    auto* powerLayout = new QFormLayout(power);
    // The combo offers whole minutes, while the defaults and the device report hold seconds; the
    // handlers below divide by 60 and round.
    shutDown_->addItems({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")});
    shutDown_->setCurrentText(QStringLiteral("20"));
    powerLayout->addRow(tr("Shut down (min)"), shutDown_);
    auto* powerButtons = new QHBoxLayout;
    auto* read = new QPushButton(tr("Get settings from device"), power);
    auto* defaults = new QPushButton(tr("Load defaults"), power);
    powerButtons->addWidget(read);
    powerButtons->addWidget(defaults);
    powerButtons->addWidget(apply_);
    powerLayout->addRow(powerButtons);
    layout->addWidget(power);

    auto* portGroup = new QGroupBox(tr(" Port configuration "), this);
    auto* portLayout = new QFormLayout(portGroup);
    port_->setRange(1, 255);
    // Stays disabled until Load finds a device with Bluetooth while the Bluetooth channel is
    // chosen.
    port_->setEnabled(false);
    portLayout->addRow(tr("USB port no"), port_);
    auto* clock = new QPushButton(tr("Synchronize time"), portGroup);
    portLayout->addRow(clock);
    layout->addWidget(portGroup);

    layout->addWidget(rotateCheck_);

    auto* backup = new QGroupBox(tr(" Data backup "), this);
    auto* backupLayout = new QVBoxLayout(backup);
    auto* fullDownload = new QPushButton(tr("Download entire measurement history"), backup);
    auto* erase = new QPushButton(tr("Delete entire measurement history"), backup);
    auto* log = new QPushButton(tr("Download device log-file"), backup);
    auto* info = new QToolButton(backup);
    info->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    info->setAutoRaise(true);
    auto* firstRow = new QHBoxLayout;
    firstRow->addWidget(fullDownload, 1);
    firstRow->addWidget(info);
    backupLayout->addLayout(firstRow);
    backupLayout->addWidget(erase);
    backupLayout->addWidget(log);
    layout->addWidget(backup);
    layout->addStretch();

    // Any change of choice, including those made by Load defaults or ReadFromDevice, marks the
    // power group as edited; ReadFromDevice clears the mark after setting the combo.
    connect(shutDown_, &QComboBox::currentIndexChanged, this, [this] { powerChanged_ = true; });
    connect(read, &QPushButton::clicked, this, &TfDeviceSettingsPage::ReadFromDevice);
    connect(defaults, &QPushButton::clicked, this, [this] {
        // The default is in seconds: 1200 gives 20.0 minutes and the text "20". A rounded value
        // with no matching item leaves the combo's choice unchanged, but the mark is still set.
        const double minutes = DefaultSettingOf(keys::meter::ShutDown).toDouble() / 60;
        shutDown_->setCurrentText(QString::number(std::lround(minutes)));
        powerChanged_ = true;
    });
    connect(apply_, &QPushButton::clicked, this, &TfDeviceSettingsPage::applyPower);
    // The port is stored only in Bluetooth mode, as decimal text, and only then is portChanged
    // emitted.
    connect(port_, &QSpinBox::valueChanged, this, [this](int port) {
        if (bluetoothMode()) {
            WriteSetting(keys::ComPort::Port, QString::number(port));
            emit portChanged();
        }
    });
    connect(clock, &QPushButton::clicked, this, &TfDeviceSettingsPage::synchronizeTime);
    connect(rotateCheck_, &QCheckBox::clicked, this,
            [](bool disabled) { WriteRotateCheckDisabled(disabled); });
    connect(fullDownload, &QPushButton::clicked, this,
            &TfDeviceSettingsPage::fullDownloadRequested);
    connect(info, &QToolButton::clicked, this, [] {
        LogMessage(tr("Enables to download or delete entire measurement history as a data backup "
                      "from the connected Device."),
                   mlApp, mmInf);
    });
    connect(erase, &QPushButton::clicked, this, &TfDeviceSettingsPage::deleteHistory);
    connect(log, &QPushButton::clicked, this, &TfDeviceSettingsPage::saveLog);
}

DeviceHandle TfDeviceSettingsPage::obtain() {
    return TfCommunForm::Obtain(device_, this);
}

void TfDeviceSettingsPage::Load() {
    rotateCheck_->setChecked(ReadRotateCheckDisabled().value_or(false));
    // Blocks valueChanged while the stored port is shown, so loading neither writes the setting
    // back nor emits portChanged.
    const QSignalBlocker quiet(port_);
    port_->setValue(ConfiguredPort().toInt());
    bool hasBluetooth = false;
    if (const DeviceHandle device = device_.ObtainSilently()) {
        // With no device answering, hasBluetooth stays false and the port field is disabled.
        RunDeviceSettingsUpgrade(device_.Library(), device);
        // Only a Bluetooth channel asks: the answer matters for nothing else.
        hasBluetooth = bluetoothMode() && device_.Library().HasDeviceBluetooth(device);
    }
    port_->setEnabled(bluetoothMode() && hasBluetooth);
}

void TfDeviceSettingsPage::ReadFromDevice() {
    const DeviceHandle device = obtain();
    if (device == 0) {
        return;
    }
    // A calibration below 1 disables Apply and leaves the combo showing whatever it had.
    if (device_.Library().GetCalibration(device) < 1) {
        apply_->setEnabled(false);
        return;
    }
    apply_->setEnabled(true);
    // powerDown is in seconds, e.g. 1800 / 60.0 rounds to 30; without device info the combo is
    // left as is.
    if (const auto info = ReadDeviceInfo()) {
        shutDown_->setCurrentText(QString::number(std::lround(info->powerDown / 60.0)));
    }
    powerChanged_ = false;
}

void TfDeviceSettingsPage::applyPower() {
    const DeviceHandle device = obtain();
    if (device == 0) {
        return;
    }
    // The combo's minutes go to the device as an integer; on success the device is read back so
    // the combo shows what it now holds, and then applied is emitted.
    if (ApplyPowerSettings(device_.Library(), device, shutDown_->currentText().toInt())) {
        ReadFromDevice();
        emit applied();
    } else {
        LogMessage(tr("Power settings update failed!"), mlApp, mmWrn);
    }
}

void TfDeviceSettingsPage::synchronizeTime() {
    const DeviceHandle device = device_.ObtainSilently();
    // A missing device and a refused SetTime give the same warning.
    if (device == 0 || !device_.Library().SetTime(device)) {
        LogMessage(tr("Device is not connected or is not switched on!"), mlApp, mmWrn);
    }
}

void TfDeviceSettingsPage::deleteHistory() {
    // The first obtain decides whether the progress window opens at all; Run gets a callback so it
    // can obtain the device again itself.
    if (obtain() != 0) {
        TfProgress::Run(
            device_, [this] { return obtain(); }, this);
    }
}

void TfDeviceSettingsPage::saveLog() {
    // The device is checked before the file dialog and obtained again after it, since it may be
    // switched off while a file is chosen.
    if (obtain() == 0) {
        LogMessage(tr("Device is not connected or is not switched on!"), mlApp, mmWrn);
        return;
    }
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Select file"), QDir::home().filePath(device_.Serial() + QStringLiteral("_log")),
        tr("Log files (*.log);;Text files (*.txt);;All files (*.*)"));
    if (path.isEmpty()) {
        return;
    }
    // A name without a suffix gets ".log", e.g. "ABC_log" becomes "ABC_log.log"; "x.txt" is kept
    // as typed.
    const QString file = QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".log") : path;
    const DeviceHandle device = obtain();
    if (device != 0) {
        SaveDeviceLog(device_.Library(), device, file);
    }
}
