#pragma once

#include <QDialog>

#include "DeviceMaintenance.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace palvex {

// "Delete entire history": what the device holds, then the erase with its gauge
// and Cancel.
class TfProgress : public QDialog {
    Q_OBJECT

public:
    TfProgress(DeviceConnection& device, DeviceObtainer obtain, QWidget* parent = nullptr);

    // Counts what the device holds and, when there is something, shows the
    // window modally; the window's result (Accepted after a complete erase).
    static int Run(DeviceConnection& device, DeviceObtainer obtain, QWidget* parent = nullptr);
    // The count alone: false when there is nothing to erase (the reason told).
    bool Prepare();

    EraseController& Controller() { return erase_; }
    QPushButton* DeleteButton() const { return deleteButton_; }
    QString Text() const;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onFinished(EraseOutcome outcome);

    EraseController erase_;
    QLabel* text_;
    QProgressBar* gauge_;
    QPushButton* deleteButton_;
    QPushButton* closeButton_;
    bool done_ = false;
};

// "Device software update": the transfer of the downloaded firmware image with
// its progress; the window refuses to close while the transfer runs.
class TfFwUpload : public QDialog {
    Q_OBJECT

public:
    TfFwUpload(DeviceConnection& device, DeviceObtainer obtain, QWidget* parent = nullptr,
               int pollMs = FirmwareUpdate::defaultPollMs);

    FirmwareUpdate& Update() { return update_; }
    QPushButton* Button() const { return button_; }
    int Percent() const;
    QString Text() const;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class State { Idle, Running, Done, Failed };
    void onButton();

    FirmwareUpdate update_;
    QLabel* text_;
    QProgressBar* gauge_;
    QPushButton* button_;
    State state_ = State::Idle;
};

}  // namespace palvex
