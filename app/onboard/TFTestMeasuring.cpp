/*
 * Builds and runs the modal onboard test window. The constructor lays out a hidden data panel
 * (graphs, status, three warning labels, device label), a hidden row of graph buttons and a bottom
 * row with the fields and a round Test button. OnTestClicked checks the device, stores the fixed
 * test values as settings, loads the calibration, shows the panel and starts test_. test_'s
 * signals then set the status text, call ShowResult for each tap and call onFinished, which hides
 * the panel again. Export writes the shown tap as CSV and JPEG, and closing or rejecting the
 * window stops a running test first.
 */
#include "TFTestMeasuring.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "DeviceConnection.h"
#include "TestGraphView.h"
#include "log_message.h"
#include "settings.h"
#include "settings_keys.h"
#include "test_signal.h"

namespace palvex {
namespace {

// A missing or non-numeric setting gives the fallback: "abc" or an empty value fails toInt, so
// fallback is returned.
int settingInt(const char* key, int fallback) {
    bool ok = false;
    const int value = ReadSetting(key).toInt(&ok);
    return ok ? value : fallback;
}

// The onboard export's file name of today: "2026_5_7-exported" (no leading zeros).
QString exportBaseName() {
    // The date is read once, so year, month and day always come from the same day.
    const QDate today = QDate::currentDate();
    return QStringLiteral("%1_%2_%3-exported")
        .arg(today.year())
        .arg(today.month())
        .arg(today.day());
}

}  // namespace

// test_ gets a function that obtains the device silently on each call, and it captures the
// connection by reference, so the connection must outlive this window. Fields are built in their
// declaration order. dataPanel_ and graphButtons_ are declared before the widgets that use them as
// parents, so reordering those fields would pass an unbuilt pointer as a parent.
TFTestMeasuring::TFTestMeasuring(DeviceConnection& device, QWidget* parent)
    : TfBaseForm(QStringLiteral("FTestMeasuring"), parent),
      device_(device),
      test_(device, [&device] { return device.ObtainSilently(); }),
      dataPanel_(new QWidget(this)),
      graphs_(new TestGraphView(false,
                                {tr("Sampling time (ms)"), tr("Acceleration (mG)"),
                                 tr("Frequency (Hz)"), tr("mG / dB"), tr("Testing measurement")},
                                dataPanel_)),
      status_(new QLabel(tr("Waiting for measuring..."), dataPanel_)),
      deviceLabel_(new QLabel(QStringLiteral("Device: SN000000"), dataPanel_)),
      graphButtons_(new QWidget(this)),
      print_(new QPushButton(tr("Print"), graphButtons_)),
      save_(new QPushButton(tr("Save"), graphButtons_)),
      showRaw_(new QCheckBox(tr("Raw signal"), graphButtons_)),
      tapTime_(new QDoubleSpinBox(this)),
      delay_(new QDoubleSpinBox(this)),
      spectrumMax_(new QSpinBox(this)),
      testButton_(new QPushButton(tr("Test"), this)),
      cancelButton_(new QPushButton(tr("Cancel"), this)) {
    setWindowTitle(tr("Test"));
    setModal(true);
    setMinimumSize(900, 500);
    resize(1000, 640);

    auto* panels = new QHBoxLayout;
    status_->setFrameShape(QFrame::StyledPanel);
    panels->addWidget(status_, 1);
    // The label order fixes the warnings_ indexes ShowResult uses: 0 excessive noise, 1 plastic
    // deformation, 2 probe jump.
    const char* warningTexts[] = {"Excessive noise", "Plastic deformation", "Probe jump off"};
    for (int i = 0; i < 3; ++i) {
        warnings_[i] = new QLabel(tr(warningTexts[i]), dataPanel_);
        warnings_[i]->setStyleSheet(QStringLiteral("color: white; background: #c0392b;"));
        warnings_[i]->hide();
        panels->addWidget(warnings_[i]);
    }
    deviceLabel_->setFrameShape(QFrame::StyledPanel);
    panels->addWidget(deviceLabel_);
    auto* dataLayout = new QVBoxLayout(dataPanel_);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->addWidget(graphs_, 1);
    dataLayout->addLayout(panels);
    // The data panel stays hidden until a test starts and is hidden again when it finishes.
    dataPanel_->hide();

    auto* exportButton = new QPushButton(tr("Export"), graphButtons_);
    auto* graphButtonRow = new QHBoxLayout(graphButtons_);
    graphButtonRow->setContentsMargins(0, 0, 0, 0);
    graphButtonRow->addWidget(print_);
    graphButtonRow->addWidget(save_);
    graphButtonRow->addWidget(exportButton);
    graphButtonRow->addWidget(showRaw_);
    graphButtons_->hide();

    tapTime_->setDecimals(0);
    tapTime_->setRange(5, 30);
    // The field shows tenths as milliseconds: 150 / 10 = 15 in a 5 to 30 range. The delay shows
    // 700 / 1000 = 0.7 s.
    tapTime_->setValue(kTapTimeTenths / 10.0);
    delay_->setDecimals(1);
    delay_->setSingleStep(0.1);
    delay_->setRange(0.1, 5);
    delay_->setValue(kDelayMs / 1000.0);
    spectrumMax_->setRange(100, 8000);
    spectrumMax_->setValue(300);
    auto* bottom = new QHBoxLayout;
    const char* fieldTexts[] = {"Tap time (ms)", "Delay (s)", "Spectrum max (Hz)"};
    QWidget* fields[] = {tapTime_, delay_, spectrumMax_};
    for (int i = 0; i < 3; ++i) {
        fieldLabels_[i] = new QLabel(tr(fieldTexts[i]), this);
        bottom->addWidget(fieldLabels_[i]);
        bottom->addWidget(fields[i]);
    }
    bottom->addStretch();
    bottom->addWidget(graphButtons_);
    testButton_->setObjectName(QStringLiteral("btnTest"));
    testButton_->setMinimumSize(72, 72);
    // A radius of half the 72-pixel minimum size makes the button round.
    testButton_->setStyleSheet(
        QStringLiteral("QPushButton { border-radius: 36px; background: #2e86c1; color: white; "
                       "font-weight: bold; } QPushButton:pressed { background: #1b4f72; }"));
    cancelButton_->hide();
    bottom->addWidget(testButton_);
    bottom->addWidget(cancelButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dataPanel_, 1);
    layout->addStretch();
    layout->addLayout(bottom);

    // The raw signal starts shown, and each toggle is forwarded to the graphs.
    showRaw_->setChecked(true);
    connect(showRaw_, &QCheckBox::toggled, graphs_, &TestGraphView::SetRawVisible);
    connect(testButton_, &QPushButton::clicked, this, &TFTestMeasuring::OnTestClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &TFTestMeasuring::stopTest);
    connect(exportButton, &QPushButton::clicked, this, &TFTestMeasuring::exportClicked);
    // Prints only when the print dialog is accepted; the printer lives only for this click.
    connect(print_, &QPushButton::clicked, this, [this] {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() == QDialog::Accepted) {
            graphs_->PrintGraph(printer);
        }
    });
    // The test drives the window through these three signals: status text, one call per measured
    // tap, and the end of the run.
    connect(&test_, &TestMeasuring::statusText, status_, &QLabel::setText);
    connect(&test_, &TestMeasuring::tapMeasured, this, &TFTestMeasuring::ShowResult);
    connect(&test_, &TestMeasuring::finished, this, &TFTestMeasuring::onFinished);
}

// Hides print and save and selects the first graph page each time before the window is shown.
void TFTestMeasuring::PrepareToShow() {
    print_->hide();
    save_->hide();
    graphs_->setCurrentIndex(0);
}

void TFTestMeasuring::Execute() {
    PrepareToShow();
    exec();
}

void TFTestMeasuring::OnTestClicked() {
    LogMessage(QStringLiteral("MainFormbtnTestClick"), mlApp);
    // A click while a test runs stops it instead of starting another.
    if (test_.Running()) {
        stopTest();
        return;
    }
    const DeviceHandle device = device_.ObtainSilently();
    // Without a device, only a message is logged and the window stays as it was.
    if (device == 0) {
        LogMessage(tr("Device is not connected") + QLatin1Char('.'), mlApp, mmInf);
        return;
    }
    deviceLabel_->setText(tr("Device SN") + QStringLiteral(": ") + device_.ReadSerial());
    // The onboard edition has no test page of its own: its test always runs
    // with the program's initial test values, and stores them as the desktop's
    // test page would.
    WriteSetting(keys::meter::TestMeasuringTapTime, QString::number(kTapTimeTenths));
    WriteSetting(keys::meter::TestMeasuringDelay, QString::number(kDelayMs));
    device_.Library().GetCalibration(device);
    graphs_->ClearFooter();
    dataPanel_->show();
    // Lets the newly shown panel be laid out and painted before the test starts.
    QCoreApplication::processEvents();
    for (QLabel* warning : warnings_) {
        warning->hide();
    }
    graphButtons_->show();
    // A previous run may have left raw hidden. setChecked emits toggled only when the state
    // changes, so the graphs are also set directly.
    showRaw_->setChecked(true);
    graphs_->SetRawVisible(true);

    TestMeasuringValues values;
    values.tapTime = kTapTimeTenths;
    values.delayMs = kDelayMs;
    // The midpoint LED is on only when the BlueLed setting is exactly "1".
    values.midpointLed = ReadSetting(keys::uitweaks::BlueLed) == QLatin1String("1");
    // The controls are locked before Start; when Start fails, onFinished unlocks them again at
    // once.
    setRunning(true);
    // The maximum spectrum frequency comes from the setting, with 300 when it is missing or not a
    // number.
    if (!test_.Start(values, settingInt(keys::uitweaks::MaxSpectrumFrequency, 300))) {
        onFinished();
    }
}

// While running, only Cancel is shown and the three fields and their labels are disabled; the
// opposite holds otherwise.
void TFTestMeasuring::setRunning(bool running) {
    testButton_->setVisible(!running);
    cancelButton_->setVisible(running);
    for (int i = 0; i < 3; ++i) {
        fieldLabels_[i]->setEnabled(!running);
    }
    for (QWidget* field : {static_cast<QWidget*>(tapTime_), static_cast<QWidget*>(delay_),
                           static_cast<QWidget*>(spectrumMax_)}) {
        field->setEnabled(!running);
    }
}

// Serves both a finished run and a failed start, and hides the panel and the graph buttons,
// including Export.
void TFTestMeasuring::onFinished() {
    LogMessage(QStringLiteral("BeginTestThreadOnTerminate"), mlApp);
    status_->setText(tr("Test measurement done."));
    dataPanel_->hide();
    graphButtons_->hide();
    setRunning(false);
    LogMessage(QStringLiteral("EndTestThreadOnTerminate"), mlApp);
}

// Does nothing when idle, so reject and closeEvent can call it whatever the state. The wait cursor
// covers the call to Stop.
void TFTestMeasuring::stopTest() {
    if (!test_.Running()) {
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    test_.Stop();
    QGuiApplication::restoreOverrideCursor();
}

void TFTestMeasuring::ShowResult() {
    graphs_->ShowTap();
    // Reads the record the library stored for the last tap; its footer and warnings come from that
    // record, not from the graphs.
    const QVariantMap record = ReadTestRecord();
    graphs_->SetFooter(OnboardTestFooter(record));
    // The thresholds come from settings with fallbacks of 60000, 20000 and 0 when a setting is
    // missing or not numeric.
    const TestWarnings warnings =
        WarningsOf(record, settingInt(keys::meter::SpinExcessiveNoise, 60000),
                   settingInt(keys::meter::SpinPlasticDeformation, 20000),
                   settingInt(keys::meter::SpinProbeJump, 0));
    warnings_[0]->setVisible(warnings.excessiveNoise);
    warnings_[1]->setVisible(warnings.tapTimeTooLong);
    warnings_[2]->setVisible(warnings.probeJump);
}

QString TFTestMeasuring::DefaultExportFolder() {
    // The folder is only named here, not created.
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
           QStringLiteral("/PalvexOrb/Export");
}

void TFTestMeasuring::exportClicked() {
    if (graphs_->Samples().empty()) {
        LogMessage(tr("Test measurement not done."), mlApp, mmInf);
        return;
    }
    // The default folder is used without asking when it exists. Otherwise the user picks one
    // starting from the root, and cancelling exports nothing.
    QString folder = DefaultExportFolder();
    if (!QDir(folder).exists()) {
        folder = QFileDialog::getExistingDirectory(this, tr("Select folder"), QDir::rootPath());
        if (folder.isEmpty()) {
            return;
        }
    }
    ExportTo(folder);
}

bool TFTestMeasuring::ExportTo(const QString& folder) {
    if (graphs_->Samples().empty()) {
        LogMessage(tr("Test measurement not done."), mlApp, mmInf);
        return false;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QString separator = QStringLiteral(";");
    // The rows follow the active graph page; the spectrum rows come from a static method of the
    // view.
    const QStringList rows = graphs_->SignalPageActive() ? graphs_->SignalRows(separator, false)
                                                         : TestGraphView::SpectrumRows(separator);
    // Both files share today's base name, so a second export on the same day replaces the first.
    const QString base = QDir(folder).filePath(exportBaseName());
    QSaveFile csv(base + QStringLiteral(".csv"));
    // Lines are joined with CRLF plus a final CRLF. QSaveFile writes to a temporary file that
    // commit puts in place, so a failed write leaves an existing file as it was.
    const bool written = csv.open(QIODevice::WriteOnly) &&
                         csv.write(rows.join(QStringLiteral("\r\n")).toUtf8() + "\r\n") >= 0 &&
                         csv.commit();
    // The cursor is restored on both the success and failure paths before any return.
    QGuiApplication::restoreOverrideCursor();
    if (!written) {
        LogMessage(tr("The file \"%1\" can not be written.").arg(csv.fileName()), mlApp, mmErr);
        return false;
    }
    // A failed picture save returns false without a message from this method; the CSV file is
    // already written by then.
    if (!graphs_->SaveGraphTo(base + QStringLiteral(".jpg"))) {
        return false;
    }
    LogMessage(tr("Export of the test results is successfully completed."), mlApp, mmInf);
    return true;
}

QString TFTestMeasuring::StatusText() const {
    return status_->text();
}

QString TFTestMeasuring::DeviceText() const {
    return deviceLabel_->text();
}

bool TFTestMeasuring::DataPanelShown() const {
    return !dataPanel_->isHidden();
}

// Index must be 0 to 2, in the label order above.
bool TFTestMeasuring::WarningShown(int index) const {
    return !warnings_[index]->isHidden();
}

void TFTestMeasuring::reject() {
    // A running test is stopped before the dialog closes, both for Escape or Cancel and for the
    // window's close button.
    stopTest();
    TfBaseForm::reject();
}

void TFTestMeasuring::closeEvent(QCloseEvent* event) {
    stopTest();
    TfBaseForm::closeEvent(event);
}

}  // namespace palvex
