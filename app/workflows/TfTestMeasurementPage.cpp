/*
 * The test measurement page for single taps. The constructor builds the fields and the graph view
 * and fills the fields from the settings. The Test button obtains the device, waits for its home
 * screen, writes the fields to the settings and reads them back, then starts TestMeasuring. A
 * second click while a tap runs stops it. Each tapMeasured signal calls ShowResult, which draws
 * the tap, its footer and the warnings; finished unlocks the fields. Saving, printing and CSV
 * export all go through the graph view.
 */
#include "TfTestMeasurementPage.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "DeviceConnection.h"
#include "log_message.h"
#include "number_format.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

// Only a setting equal to exactly "1" enables the expert limits, peaks and extra export columns.
bool expertMode() {
    return ReadSetting(keys::uitweaks::DiagnosticsMode) == QLatin1String("1");
}

// A missing or non-integer setting gives the fallback; for example, "abc" yields fallback.
int settingInt(const char* key, int fallback) {
    bool ok = false;
    const int value = ReadSetting(key).toInt(&ok);
    return ok ? value : fallback;
}

}  // namespace

TfTestMeasurementPage::TfTestMeasurementPage(DeviceConnection& device, DeviceObtainer obtain,
                                             QWidget* parent)
    : QWidget(parent),
      device_(device),
      obtain_(obtain),
      test_(device, std::move(obtain)),
      tapTime_(new QDoubleSpinBox(this)),
      delay_(new QDoubleSpinBox(this)),
      spectrumMax_(new QSpinBox(this)),
      testButton_(new QPushButton(tr("Test"), this)),
      showRaw_(new QCheckBox(tr("Raw acceleration signal"), this)),
      showDecoder_(new QCheckBox(tr("Tissue displacement signal"), this)),
      graphs_(new TestGraphView(
          true, {tr("ms"), tr("mG"), tr("Hz"), QString(), tr("Smoothed signal")}, this)),
      status_(new QLabel(tr("Waiting for measuring..."), this)),
      deviceLabel_(new QLabel(QStringLiteral("Device: SN000000"), this)) {
    setObjectName(QStringLiteral("TestMeasurementPage"));
    tapTime_->setDecimals(0);
    // These are the initial ranges. LoadValues then narrows or widens them by mode.
    tapTime_->setRange(5, 30);
    delay_->setDecimals(1);
    delay_->setSingleStep(0.1);
    delay_->setRange(0.1, 5);
    spectrumMax_->setRange(100, 8000);

    auto* fields = new QFormLayout;
    fields->addRow(tr("Tap time (ms)"), tapTime_);
    fields->addRow(tr("Delay (s)"), delay_);
    fields->addRow(tr("Spectrum max (Hz)"), spectrumMax_);
    auto* side = new QVBoxLayout;
    side->addLayout(fields);
    side->addWidget(testButton_);
    side->addWidget(showRaw_);
    side->addWidget(showDecoder_);
    auto* print = new QPushButton(tr("Print"), this);
    auto* save = new QPushButton(tr("Save"), this);
    auto* exportButton = new QPushButton(tr("Export"), this);
    side->addWidget(print);
    side->addWidget(save);
    side->addWidget(exportButton);
    side->addWidget(deviceLabel_);
    side->addWidget(status_);
    // The order here matches the indices ShowResult uses: noise, tap time, probe jump.
    const char* warningTexts[] = {"Excessive noise", "Tap time too long", "Probe jump-off"};
    for (int i = 0; i < 3; ++i) {
        warnings_[i] = new QLabel(tr(warningTexts[i]), this);
        warnings_[i]->setStyleSheet(QStringLiteral("color: white; background: #c0392b;"));
        warnings_[i]->hide();
        side->addWidget(warnings_[i]);
    }
    side->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(side);
    layout->addWidget(graphs_, 1);

    // The boxes are set before their signals are connected, so the graph is not told by them.
    // Decoder visibility is therefore set on the graph directly.
    showRaw_->setChecked(true);
    showDecoder_->setChecked(false);
    graphs_->SetDecoderVisible(false);
    connect(showRaw_, &QCheckBox::toggled, graphs_, &TestGraphView::SetRawVisible);
    connect(showDecoder_, &QCheckBox::toggled, graphs_, &TestGraphView::SetDecoderVisible);
    connect(testButton_, &QPushButton::clicked, this, &TfTestMeasurementPage::onTestClicked);
    connect(print, &QPushButton::clicked, this, &TfTestMeasurementPage::printGraph);
    connect(save, &QPushButton::clicked, this, &TfTestMeasurementPage::saveImage);
    connect(exportButton, &QPushButton::clicked, this, &TfTestMeasurementPage::exportCsv);
    // Each change of the spectrum limit is stored at once. LoadValues blocks this signal so it
    // does not write back the value it just read.
    connect(spectrumMax_, &QSpinBox::valueChanged, this, [](int value) {
        WriteSetting(keys::uitweaks::MaxSpectrumFrequency, QString::number(value));
    });
    connect(&test_, &TestMeasuring::statusText, status_, &QLabel::setText);
    connect(&test_, &TestMeasuring::tapMeasured, this, &TfTestMeasurementPage::ShowResult);
    connect(&test_, &TestMeasuring::finished, this, [this] { setRunning(false); });
    LoadValues();
}

void TfTestMeasurementPage::LoadValues() {
    // Ranges are set before the values, so a stored value is clamped to the current mode. In
    // normal mode the tap time runs 5 to 15 and the delay 0.7 to 1 s; expert mode lifts both to
    // INT_MAX. A stored delay of 2000 shows as 1.0 s in normal mode.
    if (expertMode()) {
        tapTime_->setMaximum(2147483647);
        delay_->setRange(0.1, 2147483647);
    } else {
        tapTime_->setMaximum(15);
        delay_->setRange(0.7, 1);
    }
    bool ok = false;
    const double tapTime = ReadSetting(keys::meter::TestMeasuringTapTime).toDouble(&ok);
    // The setting is ten times the field. The default 150 shows as 15.
    tapTime_->setValue((ok ? tapTime : 150) / 10);
    // The delay is stored in milliseconds: 700 shows as 0.7 s.
    delay_->setValue(settingInt(keys::meter::TestMeasuringDelay, 700) / 1000.0);
    const QSignalBlocker quiet(spectrumMax_);
    spectrumMax_->setValue(settingInt(keys::uitweaks::MaxSpectrumFrequency, 300));
}

void TfTestMeasurementPage::StoreValues() {
    // The field has no decimals, so the cast only drops the type. 15 is stored as "150".
    WriteSetting(keys::meter::TestMeasuringTapTime,
                 QString::number(static_cast<long>(tapTime_->value()) * 10));
    // Rounding keeps 0.7 s at exactly 700 despite floating-point error in the product.
    WriteSetting(keys::meter::TestMeasuringDelay,
                 QString::number(std::lround(delay_->value() * 1000)));
}

void TfTestMeasurementPage::onTestClicked() {
    LogMessage(QStringLiteral("MainFormbtnTestClick"), mlApp);
    if (test_.Running()) {
        test_.Stop();
        return;
    }
    // A zero handle means no device is available, and the click ends quietly.
    const DeviceHandle device = obtain_();
    if (device == 0) {
        return;
    }
    if (!WaitForHomeScreen(device_.Library(), device)) {
        return;
    }
    deviceLabel_->setText(tr("Device SN") + QStringLiteral(": ") + device_.Serial());
    // The round trip through the settings reapplies the current mode's limits before the values
    // are used.
    StoreValues();
    LoadValues();
    device_.Library().GetCalibration(device);
    for (QLabel* warning : warnings_) {
        warning->hide();
    }
    // The previous tap's warnings and footer are cleared before the new tap.
    graphs_->ClearFooter();
    graphs_->SetPeaksVisible(expertMode());
    TestMeasuringValues values;
    // The same conversions as StoreValues: tap 15 becomes 150, delay 0.7 becomes 700 ms.
    values.tapTime = static_cast<int>(std::lround(tapTime_->value())) * 10;
    values.delayMs = static_cast<int>(std::lround(delay_->value() * 1000));
    values.midpointLed = ReadSetting(keys::uitweaks::BlueLed) == QLatin1String("1");
    // The fields are locked before Start and unlocked again if Start refuses.
    setRunning(true);
    if (!test_.Start(values, spectrumMax_->value())) {
        setRunning(false);
    }
}

// While running, the button reads Cancel, and the three fields stay locked so the values cannot
// change under a tap.
void TfTestMeasurementPage::setRunning(bool running) {
    testButton_->setText(running ? tr("C&ancel") : tr("Test"));
    for (QWidget* field : {static_cast<QWidget*>(tapTime_), static_cast<QWidget*>(delay_),
                           static_cast<QWidget*>(spectrumMax_)}) {
        field->setEnabled(!running);
    }
}

void TfTestMeasurementPage::ShowResult() {
    graphs_->ShowTap();

    // The footer and the warnings both come from the library's record for the last tap.
    const QVariantMap record = ReadTestRecord();
    graphs_->SetFooter(
        TestFooter(record, expertMode(),
                   ReadSetting(keys::uitweaks::TestModeCalibrationInfo) == QLatin1String("1")));
    // Missing thresholds default to 0.
    const TestWarnings warnings = WarningsOf(record, settingInt(keys::meter::SpinExcessiveNoise, 0),
                                             settingInt(keys::meter::SpinPlasticDeformation, 0),
                                             settingInt(keys::meter::SpinProbeJump, 0));
    warnings_[0]->setVisible(warnings.excessiveNoise);
    warnings_[1]->setVisible(warnings.tapTimeTooLong);
    warnings_[2]->setVisible(warnings.probeJump);
}

int TfTestMeasurementPage::SampleCount() const {
    return static_cast<int>(graphs_->Samples().size());
}

int TfTestMeasurementPage::SpectrumCount() const {
    return graphs_->SpectrumCount();
}

QString TfTestMeasurementPage::FooterText() const {
    return graphs_->FooterText();
}

QString TfTestMeasurementPage::StatusText() const {
    return status_->text();
}

QStringList TfTestMeasurementPage::ExportRows() const {
    return graphs_->SignalRows(ReadSetting(keys::fntweaks::CSVFieldSeparator), expertMode());
}

void TfTestMeasurementPage::saveImage() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Export file"), QString(),
                                                      tr("JPG files (*.jpg);;All files (*.*)"));
    if (path.isEmpty()) {
        return;
    }
    // .jpg is appended only when the path has no dot anywhere: "graph" becomes "graph.jpg".
    SaveGraphTo(path.contains(QLatin1Char('.')) ? path : path + QStringLiteral(".jpg"));
}

bool TfTestMeasurementPage::SaveGraphTo(const QString& path) {
    return graphs_->SaveGraphTo(path);
}

void TfTestMeasurementPage::printGraph() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // The graph is printed only after the user accepts the print dialog.
    if (dialog.exec() == QDialog::Accepted) {
        PrintGraph(printer);
    }
}

void TfTestMeasurementPage::PrintGraph(QPrinter& printer) {
    graphs_->PrintGraph(printer);
}

void TfTestMeasurementPage::exportCsv() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Export file"), QString(),
                                                      tr("CSV files (*.csv);;All files (*.*)"));
    if (path.isEmpty()) {
        return;
    }
    // The export follows the active page: signal rows, with expert columns in expert mode, or
    // spectrum rows. Both use the configured CSV separator.
    const QStringList rows =
        graphs_->SignalPageActive()
            ? ExportRows()
            : TestGraphView::SpectrumRows(ReadSetting(keys::fntweaks::CSVFieldSeparator));
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open,
    // write or commit leaves the target unchanged and logs an error. Rows are joined by CRLF with
    // a final CRLF.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(rows.join(QStringLiteral("\r\n")).toUtf8() + "\r\n") < 0 || !file.commit()) {
        LogMessage(tr("The file \"%1\" can not be written.").arg(path), mlApp, mmErr);
    }
}

}  // namespace palvex
