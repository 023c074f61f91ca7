/*
 * Runs the modal download dialog for a connected myometer. Refresh asks the DownloadController for
 * the device's serial, operator and queued results, and ShowDownload opens the window only when
 * something is queued. The Download button hands the operator name and the deactivate choice to
 * the controller. The controller's statusLine, progress and finished signals then feed the memo,
 * the gauge and the closing of the window. While the controller runs, Cancel, Escape and the
 * title-bar close only ask it to cancel; otherwise the window closes on a complete or incomplete
 * outcome or when the user closes it while idle.
 */
#include "TFMyometerProperties.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "log_message.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {

TFMyometerProperties::TFMyometerProperties(DeviceConnection& device, DeviceObtainer obtain,
                                           QWidget* parent)
    : TfBaseForm(QStringLiteral("FMyometerProperties"), parent),
      controller_(device, std::move(obtain)),
      deviceLabel_(new QLabel(this)),
      operatorPanel_(new QWidget(this)),
      operatorField_(new QComboBox(operatorPanel_)),
      statusMemo_(new QPlainTextEdit(this)),
      gauge_(new QProgressBar(this)),
      deactivate_(new QCheckBox(tr("Deactivate downloaded results in the device"), this)),
      deactivateInfo_(nullptr),
      operatorNote_(nullptr),
      downloadButton_(new QPushButton(tr("Download"), this)),
      closeButton_(new QPushButton(tr("Cancel"), this)) {
    setWindowTitle(tr("Download"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* deviceRow = new QHBoxLayout;
    deviceRow->addWidget(new QLabel(tr("Device connected SN:"), this));
    deviceRow->addWidget(deviceLabel_, 1);
    layout->addLayout(deviceRow);

    auto* operatorLayout = new QVBoxLayout(operatorPanel_);
    operatorLayout->setContentsMargins(0, 0, 0, 0);
    auto* operatorRow = new QHBoxLayout;
    operatorRow->addWidget(new QLabel(tr("Operator"), operatorPanel_));
    operatorField_->setEditable(true);
    operatorField_->setObjectName(QStringLiteral("OperatorField"));
    operatorRow->addWidget(operatorField_, 1);
    operatorLayout->addLayout(operatorRow);
    operatorNote_ =
        new QLabel(tr("Before download please verify ") + tr("if the operator name is correct! "),
                   operatorPanel_);
    operatorLayout->addWidget(operatorNote_);
    layout->addWidget(operatorPanel_);

    statusMemo_->setReadOnly(true);
    statusMemo_->setObjectName(QStringLiteral("StatusMemo"));
    layout->addWidget(statusMemo_, 1);
    gauge_->setFormat(QStringLiteral("%v of %m"));
    gauge_->hide();
    layout->addWidget(gauge_);

    auto* checkRow = new QHBoxLayout;
    deactivate_->setObjectName(QStringLiteral("DeactivateCheck"));
    checkRow->addWidget(deactivate_);
    auto* info = new QToolButton(this);
    info->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    info->setAutoRaise(true);
    deactivateInfo_ = info;
    checkRow->addWidget(info);
    checkRow->addStretch();
    layout->addLayout(checkRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(downloadButton_);
    buttons->addWidget(closeButton_);
    layout->addLayout(buttons);
    downloadButton_->setDefault(true);
    resize(420, 310);

    // The choice is saved the moment it is clicked, so the next Refresh starts from it even if no
    // download follows.
    connect(deactivate_, &QCheckBox::clicked, this, [](bool ticked) {
        WriteSetting(keys::uitweaks::ClearDeviceAfterDownload,
                     ticked ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(info, &QToolButton::clicked, this, [] {
        LogMessage(tr("To speed up the Download, deactivate downloaded results in the Device!\n\r"
                      "Keep results activated if there is a specific need to download the same "
                      "results also to other databases of the Software.") +
                       tr("\n\r\n\rNB! Both active and inactive results as a backup of the entire "
                          "measurement history can be downloaded in the Software under the Device "
                          "settings."),
                   mlApp, mmInf);
    });
    connect(downloadButton_, &QPushButton::clicked, this, &TFMyometerProperties::startDownload);
    connect(closeButton_, &QPushButton::clicked, this, &TFMyometerProperties::reject);
    connect(&controller_, &DownloadController::statusLine, this,
            &TFMyometerProperties::appendStatus);
    connect(&controller_, &DownloadController::progress, this, &TFMyometerProperties::onProgress);
    connect(&controller_, &DownloadController::finished, this, &TFMyometerProperties::onFinished);
}

// Only changes what is shown and enabled. The deactivate box is hidden here, but Refresh still
// ticks it whenever onboard_ is set, so onboard downloads always deactivate.
void TFMyometerProperties::SetOnboardLayout(bool onboard) {
    onboard_ = onboard;
    downloadButton_->setText(onboard ? tr("Fetch") : tr("Download"));
    deactivate_->setVisible(!onboard);
    deactivateInfo_->setVisible(!onboard);
    operatorNote_->setVisible(!onboard);
    operatorField_->setEnabled(!onboard);
}

bool TFMyometerProperties::Refresh(DownloadMode mode) {
    LogMessage(QStringLiteral("Opened myometer status window"), mlApp);
    controller_.SetMode(mode);
    // The operator panel stays hidden until the device has answered, so a failed refresh never
    // shows a stale operator.
    operatorPanel_->hide();
    setRunning(false);
    statusMemo_->clear();
    // Clearing before addItems keeps the list from growing on every refresh.
    operatorField_->clear();
    operatorField_->addItems(ReadOperatorNames());
    deactivate_->setChecked(onboard_ || ReadSetting(keys::uitweaks::ClearDeviceAfterDownload) ==
                                            QLatin1String("1"));

    // Refresh talks to the device synchronously; the wait cursor is restored before any message
    // below is shown.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const DownloadRefresh found = controller_.Refresh();
    QGuiApplication::restoreOverrideCursor();
    // No device obtained: returns false without a message of its own here.
    if (!found.deviceObtained) {
        return false;
    }
    if (found.infoFailed) {
        LogMessage(tr("The Device did not answer. Please check the connection and try again."),
                   mlApp, mmWrn);
        return false;
    }
    statusMemo_->setPlainText(found.message);
    operatorField_->setCurrentText(found.operatorName);
    deviceLabel_->setText(found.serial);
    operatorPanel_->show();
    // When nothing is queued, the panel already shows the device's data, but the caller still gets
    // false, so ShowDownload returns Cancelled without opening the window.
    if (found.queued < 1) {
        LogMessage(tr("There is nothing to download from the connected device."), mlApp, mmInf);
        return false;
    }
    return true;
}

TFMyometerProperties::Result TFMyometerProperties::ShowDownload(DownloadMode mode) {
    if (!Refresh(mode)) {
        return Cancelled;
    }
    raise();
    if (onboard_) {
        // A zero-delay timer fires only once exec below is running its event loop, so the onboard
        // download starts with the window already on screen.
        QTimer::singleShot(0, this, &TFMyometerProperties::startDownload);
    }
    const int result = exec();
    LogMessage(QStringLiteral("Myometer status window closed"), mlApp);
    // exec returns whatever code done received. Anything other than Downloaded or Incomplete, such
    // as the code left by a plain close, maps to Cancelled.
    return result == Downloaded || result == Incomplete ? static_cast<Result>(result) : Cancelled;
}

QString TFMyometerProperties::StatusText() const {
    return statusMemo_->toPlainText();
}

void TFMyometerProperties::startDownload() {
    // The controls switch to the running state first. If Start refuses and the controller is not
    // running either, they are put back so the user can try again.
    setRunning(true);
    if (!controller_.Start(operatorField_->currentText(), deactivate_->isChecked()) &&
        !controller_.Running()) {
        setRunning(false);
    }
}

void TFMyometerProperties::setRunning(bool running) {
    gauge_->setVisible(running);
    downloadButton_->setEnabled(!running);
    deactivate_->setEnabled(!running);
    // During a run the close button reads Cancel and still goes through reject, which then only
    // cancels the controller.
    closeButton_->setText(running ? tr("C&ancel") : tr("Close"));
}

void TFMyometerProperties::appendStatus(const QString& line) {
    statusMemo_->appendPlainText(line);
    // Jumps to the bottom so the newest status line stays in view.
    statusMemo_->verticalScrollBar()->setValue(statusMemo_->verticalScrollBar()->maximum());
}

void TFMyometerProperties::onProgress(int done, int total) {
    // Maximum is set before the value so the value is checked against the new range, e.g. done 150
    // of total 300 while the old maximum was 100.
    gauge_->setMaximum(total);
    gauge_->setValue(done);
}

void TFMyometerProperties::onFinished(DownloadOutcome outcome) {
    setRunning(false);
    // Every outcome resets the gauge and the controls. Outcomes other than Complete and Incomplete
    // leave the window open for another try or Close.
    gauge_->reset();
    if (outcome == DownloadOutcome::Complete || outcome == DownloadOutcome::Incomplete) {
        // Both remembered result patterns are blanked once measurements were stored.
        WriteSetting(keys::uitweaks::LastfResultsPatternGroup, QString());
        WriteSetting(keys::uitweaks::LastfResultsPattern, QString());
        if (outcome == DownloadOutcome::Complete && controller_.Mode() == DownloadMode::Full) {
            LogMessage(tr("Download of all data successfully completed!"), mlApp, mmInf);
        }
        // done records the code that exec hands back to ShowDownload; downloadFinished then
        // carries the subject key of the last stored measurement.
        done(outcome == DownloadOutcome::Complete ? Downloaded : Incomplete);
        emit downloadFinished(controller_.LastSubjectKey());
    }
}

void TFMyometerProperties::reject() {
    // While a run is in progress, Escape or Cancel only asks the controller to stop. The window
    // stays open and closes later through onFinished or a Close once idle.
    if (controller_.Running()) {
        controller_.Cancel();
        return;
    }
    TfBaseForm::done(Cancelled);
}

void TFMyometerProperties::closeEvent(QCloseEvent* event) {
    // Same rule for the title-bar close: the event is ignored and the run cancelled, so the window
    // cannot vanish mid-download.
    if (controller_.Running()) {
        controller_.Cancel();
        event->ignore();
        return;
    }
    TfBaseForm::closeEvent(event);
}

}  // namespace palvex
