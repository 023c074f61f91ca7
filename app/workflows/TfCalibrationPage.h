#pragma once

#include <QDialog>
#include <QWidget>

#include "DeviceRuns.h"
#include "device_info.h"

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace palvex {

// "Calibrate": the guided calibration run with its status and buttons.
class TfCalibrate : public QDialog {
    Q_OBJECT

public:
    TfCalibrate(DeviceConnection& device, DeviceObtainer obtain, int probeMass,
                int preloadForceCompensation, QWidget* parent = nullptr);

    CalibrationRun& Run() { return run_; }
    QPushButton* RunButton() const { return runButton_; }
    // The gravity compensation found, 0 when none.
    int Found() const { return found_; }

    void reject() override;

private:
    CalibrationRun run_;
    QLabel* text_;
    QPushButton* runButton_;
    QPushButton* closeButton_;
    int probeMass_;
    int compensation_;
    int found_ = 0;
};

// The Calibration page: the device's force and probe settings with their
// percentages, the guided calibration, the stand adjustment and the measuring
// warnings with the temperature supervision.
class TfCalibrationPage : public QWidget {
    Q_OBJECT

public:
    TfCalibrationPage(DeviceConnection& device, DeviceObtainer obtain, QWidget* parent = nullptr);

    // On opening the menu: the settings' values and the percentages.
    void Load();
    // "Get settings from device": the device's values into both groups.
    void ReadFromDevice();
    // Starts test taps with the stand adjustment delay, without a window.
    void StandAdjustment();

    QString PreloadPercentText() const;

private:
    void recompute();
    void apply();
    void calibrate();
    void applyWarnings();

    DeviceConnection& device_;
    DeviceObtainer obtain_;
    DeviceInfo read_;  // the values the device gave last (gravity vector kept as read)
    QGroupBox* group_;
    QSpinBox* preload_;
    QSpinBox* tapForce_;
    QDoubleSpinBox* probeMass_;
    QSpinBox* compensation_;
    QLabel* preloadPercent_;
    QLabel* tapPercent_;
    QLabel* sum_;
    QPushButton* apply_;
    QSpinBox* standDelay_;
    QSpinBox* warnings_[3];
    QCheckBox* tempOn_;
    QCheckBox* palvexOrb_ = nullptr;  // the onboard edition from the next start
    QSpinBox* temps_[4];              // max warning, max shut down, min warning, min shut down
};

}  // namespace palvex
