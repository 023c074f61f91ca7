/*
 * Holds the device calibration page and its Calibrate dialog. The page reads the device's
 * calibration and temperature settings into spin boxes and keeps the read values in read_. Apply
 * then sends back the untouched gravity and g terms with the edited forces, and every force change
 * recomputes the percentage labels and field limits from the gravity compensation. Measuring
 * warnings are kept both in settings, scaled by kWarningScale, and on the device, while the option
 * boxes write their settings on each click. TfCalibrate runs a CalibrationRun until it reports a
 * positive count, then turns Run into OK.
 */
#include "TfCalibrationPage.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "DeviceConnection.h"
#include "calibration_values.h"
#include "log_message.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

// The measuring warnings are shown as whole numbers and stored times this.
constexpr int kWarningScale = 10000;

// An unreadable stored value, e.g. an empty or non-numeric string, falls back to the key's
// default; a valid 0 is kept.
int settingInt(const char* key) {
    bool ok = false;
    const int value = ReadSetting(key).toInt(&ok);
    return ok ? value : DefaultSettingOf(key).toInt();
}

// The box starts ticked only for a stored "1" and saves "1" or "0" on every click, with no further
// step needed from the page.
QCheckBox* settingBox(const QString& text, const char* key, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setChecked(ReadSetting(key) == QLatin1String("1"));
    QObject::connect(box, &QCheckBox::clicked, [key](bool ticked) {
        WriteSetting(key, ticked ? QStringLiteral("1") : QStringLiteral("0"));
    });
    return box;
}

}  // namespace

TfCalibrate::TfCalibrate(DeviceConnection& device, DeviceObtainer obtain, int probeMass,
                         int preloadForceCompensation, QWidget* parent)
    : QDialog(parent),
      run_(device, std::move(obtain)),
      text_(new QLabel(tr("Please activate Myometer, press \"Run\" and read instructions from the "
                          "device to proceed."),
                       this)),
      runButton_(new QPushButton(tr("Run"), this)),
      closeButton_(new QPushButton(tr("Close"), this)),
      probeMass_(probeMass),
      compensation_(preloadForceCompensation) {
    setObjectName(QStringLiteral("fCalibrate"));
    setWindowTitle(tr("Calibrate"));
    setModal(true);
    text_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(runButton_);
    buttons->addWidget(closeButton_);
    layout->addLayout(buttons);
    resize(360, 160);
    connect(runButton_, &QPushButton::clicked, this, [this] {
        // After a run found something, the same button reads OK and accepts. Before that it starts
        // a run, and only a started run disables it and turns Close into Cancel.
        if (found_ > 0) {
            accept();
        } else if (run_.Start(probeMass_, compensation_)) {
            runButton_->setEnabled(false);
            closeButton_->setText(tr("C&ancel"));
        }
    });
    connect(closeButton_, &QPushButton::clicked, this, &TfCalibrate::reject);
    connect(&run_, &CalibrationRun::statusText, text_, &QLabel::setText);
    // Whatever the count, the buttons are re-enabled; a count above 0 makes the next press accept
    // instead of starting again.
    connect(&run_, &CalibrationRun::finished, this, [this](int found) {
        found_ = found;
        runButton_->setEnabled(true);
        runButton_->setText(found > 0 ? tr("OK") : tr("Run"));
        closeButton_->setText(tr("Close"));
    });
}

void TfCalibrate::reject() {
    // Cancel or Escape during a run only stops it; the dialog stays until finished has re-enabled
    // its buttons.
    if (run_.Running()) {
        run_.Cancel();
        return;
    }
    QDialog::reject();
}

TfCalibrationPage::TfCalibrationPage(DeviceConnection& device, DeviceObtainer obtain,
                                     QWidget* parent)
    : QWidget(parent),
      device_(device),
      obtain_(std::move(obtain)),
      group_(new QGroupBox(tr(" Calibration "), this)),
      preload_(new QSpinBox(group_)),
      tapForce_(new QSpinBox(group_)),
      probeMass_(new QDoubleSpinBox(group_)),
      compensation_(new QSpinBox(group_)),
      preloadPercent_(new QLabel(group_)),
      tapPercent_(new QLabel(group_)),
      sum_(new QLabel(group_)),
      apply_(new QPushButton(tr("Apply"), group_)),
      standDelay_(new QSpinBox(this)),
      tempOn_(new QCheckBox(tr("Temp warnings ON"), this)) {
    setObjectName(QStringLiteral("CalibrationPage"));
    // kPreloadLimit and 255 are only the starting limits; recompute narrows them from the device's
    // gravity compensation.
    preload_->setRange(0, kPreloadLimit);
    tapForce_->setRange(0, 255);
    // Probe mass is edited in grams with one decimal and exchanged with the device in tenths, e.g.
    // 15.3 g as 153.
    probeMass_->setRange(12.0, 20.0);
    probeMass_->setDecimals(1);
    probeMass_->setSingleStep(0.1);
    compensation_->setRange(0, 9999);
    auto* form = new QFormLayout(group_);
    const auto withLabel = [&](QWidget* field, QLabel* label) {
        auto* row = new QHBoxLayout;
        row->addWidget(field, 1);
        if (label) {
            row->addWidget(label);
        }
        return row;
    };
    form->addRow(tr("Preload force"), withLabel(preload_, preloadPercent_));
    form->addRow(tr("Tap force"), withLabel(tapForce_, tapPercent_));
    form->addRow(tr("Probe mass (g)"), probeMass_);
    form->addRow(tr("PF temp.comp."), compensation_);
    form->addRow(sum_);
    auto* read = new QPushButton(tr("Get settings from device"), group_);
    auto* calibrate = new QPushButton(tr("Device calibration"), group_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(read);
    buttons->addWidget(apply_);
    buttons->addWidget(calibrate);
    form->addRow(buttons);
    apply_->setEnabled(false);

    auto* stand = new QGroupBox(tr("Stand adjustment"), this);
    auto* standForm = new QFormLayout(stand);
    standDelay_->setRange(1, 1000);
    standForm->addRow(tr("Delay(s)"), standDelay_);
    auto* standButton = new QPushButton(tr("Stand adjustment"), stand);
    standForm->addRow(standButton);

    auto* options = new QVBoxLayout;
    options->addWidget(settingBox(tr("Expert mode"), keys::uitweaks::DiagnosticsMode, this));
    options->addWidget(settingBox(tr("Midpoint blue led"), keys::uitweaks::BlueLed, this));
    options->addWidget(settingBox(tr("Test mode Calibration info"),
                                  keys::uitweaks::TestModeCalibrationInfo, this));
    palvexOrb_ = settingBox(tr("Palvex Orb"), keys::uitweaks::Kavren, this);
    palvexOrb_->setObjectName(QStringLiteral("PalvexOrbCheck"));
    options->addWidget(palvexOrb_);

    auto* warnings = new QGroupBox(tr("Measuring warnings"), this);
    auto* warningForm = new QFormLayout(warnings);
    const char* warningNames[] = {"Excessive noise", "Tap time too long", "Probe jump-off"};
    // warnings_ index 0, 1 and 2 stand for noise, tap time and probe jump here and in Load,
    // ReadFromDevice and applyWarnings.
    for (int i = 0; i < 3; ++i) {
        warnings_[i] = new QSpinBox(warnings);
        warnings_[i]->setRange(0, 10);
        warningForm->addRow(tr(warningNames[i]), warnings_[i]);
    }
    warningForm->addRow(tempOn_);
    const char* tempNames[] = {"Max temp warning", "Shut down", "Min temp warning", "Shut down"};
    // These defaults stand until a device read replaces them. temps_ runs max warning, max
    // shut-down, min warning, min shut-down.
    const int tempDefaults[] = {50, 55, -5, -10};
    for (int i = 0; i < 4; ++i) {
        temps_[i] = new QSpinBox(warnings);
        temps_[i]->setRange(-100, 100);
        temps_[i]->setValue(tempDefaults[i]);
        warningForm->addRow(tr(tempNames[i]), temps_[i]);
    }
    auto* warningRead = new QPushButton(tr("Get settings from device"), warnings);
    auto* warningApply = new QPushButton(tr("Apply"), warnings);
    auto* warningButtons = new QHBoxLayout;
    warningButtons->addWidget(warningRead);
    warningButtons->addWidget(warningApply);
    warningForm->addRow(warningButtons);

    auto* left = new QVBoxLayout;
    left->addWidget(group_);
    left->addWidget(stand);
    left->addLayout(options);
    left->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(warnings, 1);

    // Probe mass is not in this list, so editing it changes no label or limit.
    for (QSpinBox* field : {preload_, tapForce_, compensation_}) {
        connect(field, &QSpinBox::valueChanged, this, &TfCalibrationPage::recompute);
    }
    connect(read, &QPushButton::clicked, this, &TfCalibrationPage::ReadFromDevice);
    connect(warningRead, &QPushButton::clicked, this, &TfCalibrationPage::ReadFromDevice);
    connect(apply_, &QPushButton::clicked, this, &TfCalibrationPage::apply);
    connect(calibrate, &QPushButton::clicked, this, &TfCalibrationPage::calibrate);
    connect(standButton, &QPushButton::clicked, this, &TfCalibrationPage::StandAdjustment);
    connect(standDelay_, &QSpinBox::valueChanged, this, [](int seconds) {
        WriteSetting(keys::uitweaks::StandAdjustmentDelay, QString::number(seconds));
    });
    connect(warningApply, &QPushButton::clicked, this, &TfCalibrationPage::applyWarnings);
}

void TfCalibrationPage::Load() {
    palvexOrb_->setChecked(ReadSetting(keys::uitweaks::Kavren) == QLatin1String("1"));
    // Blocks the delay box so loading it from the settings does not write the same value straight
    // back.
    const QSignalBlocker quiet(standDelay_);
    standDelay_->setValue(settingInt(keys::uitweaks::StandAdjustmentDelay));
    // Stored values are divided by kWarningScale with integer truncation, e.g. 25000 shows as 2.
    warnings_[0]->setValue(settingInt(keys::meter::SpinExcessiveNoise) / kWarningScale);
    warnings_[1]->setValue(settingInt(keys::meter::SpinPlasticDeformation) / kWarningScale);
    warnings_[2]->setValue(settingInt(keys::meter::SpinProbeJump) / kWarningScale);
    recompute();
}

void TfCalibrationPage::recompute() {
    // Every change guards against a gravity compensation of 0, not only the opening.
    const ForceLabels labels =
        ForceLabelsOf(read_.gravityCompensation, preload_->value(), tapForce_->value());
    // The labels and both limits come from the last device read's gravity compensation and the two
    // current forces.
    preloadPercent_->setText(labels.preloadPercent);
    tapPercent_->setText(labels.tapPercent);
    sum_->setText(labels.sum);
    // Signals are blocked because lowering a maximum can pull the current value down, which would
    // otherwise call recompute again from inside itself.
    const QSignalBlocker quietTap(tapForce_);
    const QSignalBlocker quietPreload(preload_);
    // Tap force never goes above 255 and neither limit goes below 0, whatever ForceLabelsOf
    // returns.
    tapForce_->setMaximum(std::clamp(labels.tapForceMaximum, 0, 255));
    preload_->setMaximum(std::max(labels.preloadMaximum, 0));
}

QString TfCalibrationPage::PreloadPercentText() const {
    return preloadPercent_->text();
}

void TfCalibrationPage::ReadFromDevice() {
    const DeviceHandle device = obtain_();
    if (device == 0) {
        return;
    }
    // A result below 1 disables Apply, so stale read_ values are not sent back.
    if (device_.Library().GetCalibration(device) < 1) {
        apply_->setEnabled(false);
        return;
    }
    const auto info = ReadDeviceInfo();
    if (!info) {
        apply_->setEnabled(false);
        return;
    }
    read_ = *info;
    // The title names the device whose values are now shown.
    group_->setTitle(
        QStringLiteral(" Calibration (%1: %2) ").arg(tr("Device SN"), device_.Serial()));
    apply_->setEnabled(true);
    {
        // Signals stay blocked while the limits are widened and the device's values set. The wide
        // limits keep those values unclipped, and recompute runs once afterwards instead of once
        // per field.
        const QSignalBlocker a(preload_), b(tapForce_), c(compensation_);
        preload_->setMaximum(kPreloadLimit);
        tapForce_->setMaximum(255);
        preload_->setValue(info->preloadForce);
        tapForce_->setValue(info->tapForce);
        compensation_->setValue(info->preloadForceCompensation);
        probeMass_->setValue(info->probeMass / 10.0);
    }
    recompute();
    // Temperature fields are not tied to recompute and are set directly.
    tempOn_->setChecked(info->tempEnabled > 0);
    temps_[0]->setValue(info->tempMaxWarn);
    temps_[1]->setValue(info->tempMaxOff);
    temps_[2]->setValue(info->tempMinWarn);
    temps_[3]->setValue(info->tempMinOff);
    // A device reporting 0 excessive noise keeps the values loaded from settings for all three
    // warnings.
    if (info->excessiveNoise > 0) {
        warnings_[0]->setValue(info->excessiveNoise / kWarningScale);
        warnings_[1]->setValue(info->tapTimeTooLong / kWarningScale);
        warnings_[2]->setValue(info->probeJump / kWarningScale);
    }
}

void TfCalibrationPage::apply() {
    // Checked before the device is obtained, so a 0 tap force never reaches it.
    if (tapForce_->value() <= 0) {
        LogMessage(tr("Tap force can not be 0."), mlApp, mmWrn);
        return;
    }
    const DeviceHandle device = obtain_();
    if (device == 0) {
        return;
    }
    CalibrationValues values;
    values.preloadForce = preload_->value();
    // Gravity compensation and the g terms go back as last read; only the forces, probe mass and
    // compensation come from the fields.
    values.gravityCompensation = read_.gravityCompensation;
    values.tapForce = tapForce_->value();
    // Rounded to tenths of a gram, e.g. 14.96 g becomes 150.
    values.probeMass = static_cast<int>(std::lround(probeMass_->value() * 10));
    values.g0 = read_.g0;
    values.g1 = read_.g1;
    values.gx0 = read_.gx0;
    values.gx1 = read_.gx1;
    values.gz0 = read_.gz0;
    values.gz1 = read_.gz1;
    values.preloadForceCompensation = compensation_->value();
    device_.Library().SetCalibration(device, values);
    // Re-reads the device so the fields and limits show its values after the write.
    ReadFromDevice();
}

void TfCalibrationPage::calibrate() {
    if (obtain_() == 0) {
        return;
    }
    // Reading first puts the device's current probe mass and compensation into the fields the
    // dialog is built from.
    ReadFromDevice();
    TfCalibrate window(device_, obtain_, static_cast<int>(std::lround(probeMass_->value() * 10)),
                       compensation_->value(), this);
    // The fields are locked while the modal run may change the device's calibration, then unlocked
    // and re-read to show the result.
    for (QWidget* field :
         {static_cast<QWidget*>(preload_), static_cast<QWidget*>(tapForce_),
          static_cast<QWidget*>(probeMass_), static_cast<QWidget*>(compensation_)}) {
        field->setEnabled(false);
    }
    window.exec();
    for (QWidget* field :
         {static_cast<QWidget*>(preload_), static_cast<QWidget*>(tapForce_),
          static_cast<QWidget*>(probeMass_), static_cast<QWidget*>(compensation_)}) {
        field->setEnabled(true);
    }
    ReadFromDevice();
}

void TfCalibrationPage::StandAdjustment() {
    const DeviceHandle device = obtain_();
    if (device == 0) {
        return;
    }
    bool ok = false;
    const double tapTime = ReadSetting(keys::meter::TestMeasuringTapTime).toDouble(&ok);
    TestMeasuringValues values;
    // Rounded to a multiple of 10, with 150 when the setting is unreadable; e.g. 155 becomes 160
    // and 144 becomes 140.
    values.tapTime = static_cast<int>(std::lround((ok ? tapTime : 150) / 10)) * 10;
    // The delay setting is in seconds and is sent in milliseconds, e.g. 3 becomes 3000.
    values.delayMs = settingInt(keys::uitweaks::StandAdjustmentDelay) * 1000;
    // The warnings are sent in their stored, scaled form.
    values.excessiveNoise = settingInt(keys::meter::SpinExcessiveNoise);
    values.tapTimeTooLong = settingInt(keys::meter::SpinPlasticDeformation);
    values.probeJump = settingInt(keys::meter::SpinProbeJump);
    values.midpointLed = ReadSetting(keys::uitweaks::BlueLed) == QLatin1String("1");
    const qint64 started = device_.Library().StartTestMeasuring(device, values);
    if (started <= 0) {
        // A negative result is shown as a positive code, e.g. -4 as code 4; 0 means no answer.
        LogMessage(started < 0
                       ? tr("The Device refused the test measurement (code %1).").arg(-started)
                       : tr("The Device did not answer. Please check the connection "
                            "and try again."),
                   mlApp, mmWrn);
    }
}

void TfCalibrationPage::applyWarnings() {
    // Scaled back up for storage and for the device, e.g. 3 becomes 30000.
    const int noise = warnings_[0]->value() * kWarningScale;
    const int tapTime = warnings_[1]->value() * kWarningScale;
    const int jump = warnings_[2]->value() * kWarningScale;
    // Settings are written before a device is needed, so they keep the values even when no device
    // is connected.
    WriteSetting(keys::meter::SpinExcessiveNoise, QString::number(noise));
    WriteSetting(keys::meter::SpinPlasticDeformation, QString::number(tapTime));
    WriteSetting(keys::meter::SpinProbeJump, QString::number(jump));
    const DeviceHandle device = obtain_();
    if (device == 0) {
        return;
    }
    DeviceLibrary& library = device_.Library();
    // For each limit the shut-down value goes before the warning value, the maximum pair first.
    if (library.SetTempSettings(device, tempOn_->isChecked() ? 1 : 0, temps_[1]->value(),
                                temps_[0]->value(), temps_[3]->value(), temps_[2]->value()) < 0) {
        LogMessage(tr("Temperature settings update failed!"), mlApp, mmWrn);
    }
    // Failures are only reported; the settings written above stay.
    if (library.SetWarnings(device, noise, tapTime, jump) < 0) {
        LogMessage(tr("Device Warnings settings saved only to PC software."), mlApp, mmWrn);
    }
}

}  // namespace palvex
