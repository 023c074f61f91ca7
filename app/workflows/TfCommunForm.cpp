/*
 * Connects to the device through a worker object on its own thread, and shows a modal busy window
 * only when the worker's first attempt finds no device. Obtain is the entry point. It returns the
 * current handle when a connection window is already open. Otherwise it waits for any port search,
 * runs the procedure, releases the device when that fails, then pushes the device settings. Run
 * starts the worker, waits in a local event loop for the first outcome, and enters the dialog's
 * own exec only if the worker has not finished yet. onFinished adopts the handle and closes, and
 * reject asks the worker to stop and then waits for its finished signal.
 */
#include "TfCommunForm.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "DeviceConnection.h"
#include "DeviceMaintenance.h"
#include "TPlvInitComThread.h"

namespace palvex {
namespace {

// The number of Run calls currently waiting on a worker. While it is above zero, Obtain hands back
// the current handle instead of opening a second window.
int shownCount = 0;

}  // namespace

TfCommunForm::TfCommunForm(DeviceConnection& device, QWidget* parent, int retryMs)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      device_(device),
      retryMs_(retryMs),
      cancel_(new QPushButton(tr("&Cancel"), this)) {
    setWindowTitle(tr("Device connection"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Device not connected!"), this));
    layout->addWidget(new QLabel(
        tr("Please activate the Device main screen and establish connection with the computer!"),
        this));
    auto* progress = new QProgressBar(this);
    progress->setRange(0, 0);  // a busy bar that animates by itself
    layout->addWidget(progress);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    cancel_->setDefault(true);
    // Cancel goes through the overridden reject, so while a worker exists it only asks the worker
    // to stop.
    connect(cancel_, &QPushButton::clicked, this, &TfCommunForm::reject);
}

// Asks a live worker to stop, then ends the thread's event loop and waits for it, so the QThread
// member is not destroyed while it is still running.
TfCommunForm::~TfCommunForm() {
    if (worker_) {
        worker_->RequestStop();
    }
    thread_.quit();
    thread_.wait();
}

bool TfCommunForm::IsShown() {
    return shownCount > 0;
}

DeviceHandle TfCommunForm::Obtain(DeviceConnection& device, QWidget* parent) {
    // Obtain can be reached from the event loops that Run spins. Here it returns the handle as it
    // stands, possibly 0, rather than nesting a window.
    if (IsShown()) {
        return device.Handle();
    }
    if (device.Searching()) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        device.WaitForSearch();
        QGuiApplication::restoreOverrideCursor();
    }
    // The temporary form's Run returns false on a cancel or a failed connection, and the
    // connection is then released.
    if (!TfCommunForm(device, parent).Run()) {
        device.Release();
    }
    if (device.Handle() != 0) {
        RunDeviceSettingsUpgrade(device.Library(), device.Handle());
    }
    return device.Handle();
}

bool TfCommunForm::Run() {
    // Without a handle, a remembered serial no longer describes a live device, so it is dropped. A
    // handle with a serial means the device is already connected, and no worker is needed.
    if (device_.Handle() == 0) {
        device_.ForgetSerial();
    }
    if (device_.Handle() != 0 && !device_.Serial().isEmpty()) {
        return true;
    }

    // Every attempt, the first included, runs on the worker: a port that never
    // answers keeps the window responsive. The window shows only when the first
    // attempt found no device.
    device_.Release();
    // The worker has no parent and lives on thread_; deleteLater on the thread's finished signal
    // deletes it there once thread_.quit() is called below.
    worker_ = new TPlvInitComThread(device_.Library(), retryMs_);
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &TPlvInitComThread::finished, this, &TfCommunForm::onFinished);
    // Returns on whichever comes first: a failed first attempt (the window is then needed) or the
    // worker finishing.
    QEventLoop firstAttempt;
    connect(worker_, &TPlvInitComThread::attemptFailed, &firstAttempt, &QEventLoop::quit);
    connect(worker_, &TPlvInitComThread::finished, &firstAttempt, &QEventLoop::quit);
    thread_.start();
    // The call is queued, so Attempt runs on the worker thread once that thread's event loop has
    // started.
    QMetaObject::invokeMethod(worker_, &TPlvInitComThread::Attempt, Qt::QueuedConnection);
    // Raised before any event loop runs, so an Obtain reached meanwhile sees IsShown as true.
    ++shownCount;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    firstAttempt.exec();
    QGuiApplication::restoreOverrideCursor();
    // When onFinished already ran during the first wait, accept or QDialog::reject has set
    // result(), and the window is never shown.
    if (!finished_) {
        exec();
    }
    --shownCount;
    // Ending the thread deletes the worker through deleteLater. Clearing the pointer makes later
    // reject calls close the window directly.
    thread_.quit();
    thread_.wait();
    worker_ = nullptr;
    return result() == QDialog::Accepted && device_.Handle() != 0;
}

void TfCommunForm::reject() {
    // The window closes when the worker has ended its attempt (onFinished).
    if (worker_) {
        worker_->RequestStop();
        // Disabled so repeated clicks do not send repeated stop requests while the attempt winds
        // down.
        cancel_->setEnabled(false);
    } else {
        QDialog::reject();
    }
}

// A zero handle closes through QDialog::reject directly. The override would only ask the already
// ended worker to stop again.
void TfCommunForm::onFinished(DeviceHandle handle, const QString& serial) {
    finished_ = true;
    if (handle != 0) {
        device_.Adopt(handle, serial);
        accept();
    } else {
        QDialog::reject();
    }
}

}  // namespace palvex
