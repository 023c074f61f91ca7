/*
 * Two modal dialogs that each wrap a long device operation. TfProgress lets its static Run show
 * the window only when Prepare counts at least one subject. Delete starts the erase, and Close
 * turns into Cancel while the erase runs. The controller's signals feed the label and the gauge.
 * After a complete erase, Delete becomes OK and accepts the window. TfFwUpload drives one button
 * through the states Idle, Running, Done and Failed. In both windows, Escape and the title-bar
 * close are refused or turned into a cancel while the operation runs.
 */
#include "TfProgress.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace palvex {

TfProgress::TfProgress(DeviceConnection& device, DeviceObtainer obtain, QWidget* parent)
    : QDialog(parent),
      erase_(device, std::move(obtain)),
      text_(new QLabel(this)),
      gauge_(new QProgressBar(this)),
      deleteButton_(new QPushButton(tr("Delete"), this)),
      closeButton_(new QPushButton(tr("Close"), this)) {
    setObjectName(QStringLiteral("fProgress"));
    setWindowTitle(tr("Delete entire history"));
    setModal(true);
    text_->setWordWrap(true);
    // The gauge's text stays hidden until the first progress signal supplies a count.
    gauge_->setTextVisible(false);
    gauge_->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addWidget(gauge_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(deleteButton_);
    buttons->addWidget(closeButton_);
    layout->addLayout(buttons);
    resize(400, 180);

    // The Delete button doubles as OK. After a complete erase it accepts the window. When Start
    // fails, the buttons keep their labels and the window stays open.
    connect(deleteButton_, &QPushButton::clicked, this, [this] {
        if (done_) {
            accept();
        } else if (erase_.Start()) {
            deleteButton_->setEnabled(false);
            closeButton_->setText(tr("C&ancel"));
        }
    });
    connect(closeButton_, &QPushButton::clicked, this, &TfProgress::reject);
    connect(&erase_, &EraseController::statusText, text_, &QLabel::setText);
    // Each signal resets the maximum, so the total may change during the erase. For example, done
    // 3 and total 10 shows "3 of 10" with the gauge at 30 %.
    connect(&erase_, &EraseController::progress, this, [this](int done, int total) {
        gauge_->setTextVisible(true);
        gauge_->setFormat(QStringLiteral("%1 of %2").arg(done).arg(total));
        gauge_->setMaximum(total);
        gauge_->setValue(done);
    });
    connect(&erase_, &EraseController::finished, this, &TfProgress::onFinished);
}

int TfProgress::Run(DeviceConnection& device, DeviceObtainer obtain, QWidget* parent) {
    TfProgress window(device, std::move(obtain), parent);
    // When Prepare finds nothing, the window is never shown and Run returns Rejected.
    return window.Prepare() ? window.exec() : QDialog::Rejected;
}

bool TfProgress::Prepare() {
    const int found = erase_.Prepare();
    // A zero or negative count returns false and leaves the label untouched.
    if (found < 1) {
        return false;
    }
    text_->setText(tr("Data for %1 Subject(s) found.\n\rDo you want to delete full measurement "
                      "history?")
                       .arg(found));
    return true;
}

QString TfProgress::Text() const {
    return text_->text();
}

void TfProgress::onFinished(EraseOutcome outcome) {
    closeButton_->setText(tr("Close"));
    // Only a complete erase turns Delete into OK. Any other outcome re-enables Delete under its
    // old label, so the user can start again.
    done_ = outcome == EraseOutcome::Erased;
    deleteButton_->setEnabled(true);
    if (done_) {
        deleteButton_->setText(tr("OK"));
    }
}

// Escape and the Close button both land here. While the erase runs they only request a cancel, and
// the window stays open until finished restores Close.
void TfProgress::reject() {
    if (erase_.Running()) {
        erase_.Cancel();
        return;
    }
    QDialog::reject();
}

void TfProgress::closeEvent(QCloseEvent* event) {
    // Closing from the title bar follows the same rule: the erase is cancelled and the close event
    // is ignored.
    if (erase_.Running()) {
        erase_.Cancel();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

TfFwUpload::TfFwUpload(DeviceConnection& device, DeviceObtainer obtain, QWidget* parent, int pollMs)
    : QDialog(parent),
      update_(device, std::move(obtain), pollMs),
      text_(new QLabel(tr("- Keep the device on home screen!\n\r\n\r- DO NOT disconnect the "
                          "device!\n\r\n\r- Click update button."),
                       this)),
      gauge_(new QProgressBar(this)),
      button_(new QPushButton(tr("Update"), this)) {
    setObjectName(QStringLiteral("fFwUpload"));
    setWindowTitle(tr("Device software update"));
    setModal(true);
    text_->setWordWrap(true);
    // The range is fixed at 0 to 100 because progress values go straight into setValue.
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addWidget(gauge_);
    layout->addWidget(button_, 0, Qt::AlignHCenter);
    resize(380, 220);

    connect(button_, &QPushButton::clicked, this, &TfFwUpload::onButton);
    connect(&update_, &FirmwareUpdate::statusText, text_, &QLabel::setText);
    connect(&update_, &FirmwareUpdate::progress, gauge_, &QProgressBar::setValue);
    // The button is re-enabled with a label for what the next click does: OK accepts, Close
    // rejects.
    connect(&update_, &FirmwareUpdate::finished, this, [this](bool succeeded) {
        state_ = succeeded ? State::Done : State::Failed;
        button_->setText(succeeded ? tr("OK") : tr("Close"));
        button_->setEnabled(true);
    });
}

// The first click starts the transfer. A Start that fails keeps the state Idle, so the user can
// click again. While Running, clicks do nothing, although the button is disabled anyway. After the
// transfer, the click closes the window with Accepted or Rejected.
void TfFwUpload::onButton() {
    switch (state_) {
        case State::Idle:
            if (update_.Start()) {
                state_ = State::Running;
                button_->setEnabled(false);
            }
            break;
        case State::Running:
            break;
        case State::Done:
            done(QDialog::Accepted);
            break;
        case State::Failed:
            done(QDialog::Rejected);
            break;
    }
}

int TfFwUpload::Percent() const {
    return gauge_->value();
}

QString TfFwUpload::Text() const {
    return text_->text();
}

// Escape is ignored during the transfer.
void TfFwUpload::reject() {
    if (state_ != State::Running) {
        QDialog::reject();
    }
}

// Closing from the title bar is refused only while the transfer runs.
void TfFwUpload::closeEvent(QCloseEvent* event) {
    if (state_ == State::Running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace palvex
