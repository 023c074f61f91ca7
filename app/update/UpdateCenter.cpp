/*
 * Drives the main window's update flow through the Stage value stage_. UpdateCheck asks
 * UpdateService, and DecideUpdate turns the answer into pending_, which the status bar panels and
 * the TfUpgradeInfo window offer. StartClicked moves Offered to Downloading through
 * DownloadThread, whose status, size and progress signals feed the label and the gauge.
 * onDownloadEnded then moves the stage to Downloaded or back to Idle. The settings UpgradeInfo,
 * DownloadedSetupVersion and DownloadedSWorFW carry the downloaded update to onNotice and
 * startUpdate. startUpdate hands firmware to a TfFwUpload window and a desktop package to
 * starter_.
 */
#include "UpdateCenter.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include "DeviceConnection.h"
#include "DeviceMaintenance.h"
#include "TfProgress.h"
#include "TfUpgradeInfo.h"
#include "log_message.h"
#include "settings.h"
#include "settings_keys.h"
#include "update_version.h"

namespace palvex {
namespace {

// Logged both when the internet test fails in CheckForUpdates and when a reportUnreachable service
// call fails.
constexpr char kServiceUnavailable[] =
    "Palvex update service is unavailable. Please check internet connection.";
// The gauge shows thousandths, so that files beyond 2 GB fit its range.
constexpr int kGaugeSteps = 1000;

// Firmware gets the device wording; every other kind gets the software wording.
QString downloadedText(UpdateKind kind) {
    return kind == UpdateKind::Firmware ? QObject::tr("Device update downloaded")
                                        : QObject::tr("Software update downloaded");
}

}  // namespace

// Both status bar panels are built hidden and parented to the main window. timeoutMs goes to the
// service and, through timeoutMs_, to the internet test of CheckForUpdates.
UpdateCenter::UpdateCenter(DeviceConnection& device, DeviceObtainer obtain, QWidget* mainWindow,
                           int timeoutMs)
    : QObject(mainWindow),
      device_(device),
      obtain_(std::move(obtain)),
      mainWindow_(mainWindow),
      timeoutMs_(timeoutMs),
      service_(timeoutMs),
      downloadPanel_(new QWidget(mainWindow)),
      panelText_(new QLabel(downloadPanel_)),
      gauge_(new QProgressBar(downloadPanel_)),
      buttonPanel_(new QWidget(mainWindow)),
      button_(new QPushButton(tr("Start update"), buttonPanel_)) {
    // With these emptied, context, onNotice and DecideUpdate see no downloaded version from an
    // earlier run, which matches the empty downloadedPath_.
    WriteSetting(keys::UpgradeInfo, QString());
    WriteSetting(keys::DownloadedSetupVersion, QString());
    WriteSetting(keys::DownloadedSWorFW, QString());

    downloadPanel_->setObjectName(QStringLiteral("DownloadPanel"));
    auto* panel = new QHBoxLayout(downloadPanel_);
    panel->setContentsMargins(0, 0, 0, 0);
    panelText_->setMinimumWidth(77);
    panel->addWidget(panelText_, 1);
    gauge_->setRange(0, kGaugeSteps);
    gauge_->setTextVisible(false);
    gauge_->setMaximumHeight(14);
    gauge_->setMinimumWidth(140);
    panel->addWidget(gauge_);
    // The gauge stays hidden until sizeKnown; showText hides it again for any plain message.
    gauge_->hide();
    downloadPanel_->hide();

    buttonPanel_->setObjectName(QStringLiteral("UpdateButtonPanel"));
    auto* buttons = new QHBoxLayout(buttonPanel_);
    buttons->setContentsMargins(0, 0, 0, 0);
    button_->setObjectName(QStringLiteral("StartUpdateButton"));
    buttons->addWidget(button_);
    buttonPanel_->hide();
    // This button and the window's first button both reach StartClicked, which picks a download or
    // an install from stage_.
    connect(button_, &QPushButton::clicked, this, &UpdateCenter::StartClicked);

    notice_.setSingleShot(true);
    // Single-shot: another StartNoticeTimer call within the delay restarts it, so onNotice runs
    // once, after the last call.
    notice_.setInterval(noticeDelayMs);
    connect(&notice_, &QTimer::timeout, this, &UpdateCenter::onNotice);

    FtpDownload& download = downloads_.Download();
    // Status messages replace the panel text through showText, which also hides the gauge.
    connect(&download, &FtpDownload::status, this, [this](const QString& text) { showText(text); });
    // Stores the total for the progress scaling, then switches the panel from a centred message to
    // a left-aligned label with the gauge at zero.
    connect(&download, &FtpDownload::sizeKnown, this, [this](qint64 bytes) {
        downloadSize_ = bytes;
        panelText_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        panelText_->setText(QStringLiteral("  ") + tr("Downloading") + QStringLiteral(":"));
        gauge_->setValue(0);
        gauge_->show();
    });
    // Scales bytes to thousandths. For example, 1,500,000,000 of 3,000,000,000 bytes gives
    // 1,500,000,000 * 1000 / 3,000,000,000 = 500. The product is taken in qint64 before the
    // division. While no size is known (0), the gauge is left as it is.
    connect(&download, &FtpDownload::progress, this, [this](qint64 bytes) {
        if (downloadSize_ > 0) {
            gauge_->setValue(static_cast<int>(bytes * kGaugeSteps / downloadSize_));
        }
    });
    // Every download ends here, whatever its outcome; onDownloadEnded sorts the outcomes.
    connect(&downloads_, &DownloadThread::finished, this, &UpdateCenter::onDownloadEnded);
}

UpdateCenter::~UpdateCenter() = default;

QString UpdateCenter::PanelText() const {
    return panelText_->text();
}

// Built on first use. window_ is a QPointer, so after the window is destroyed it reads null, and
// the next call builds and connects a new one.
TfUpgradeInfo* UpdateCenter::Window() {
    if (!window_) {
        window_ = new TfUpgradeInfo(mainWindow_);
        connect(window_, &TfUpgradeInfo::startRequested, this, &UpdateCenter::StartClicked);
    }
    return window_;
}

// The per-user application data folder plus "/updates"; startDownload creates it when it is
// missing.
QString UpdateCenter::DownloadFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/updates");
}

// Empty when there is no device handle (0), so callers then compare against an empty firmware
// version.
QString UpdateCenter::deviceFirmware() {
    const DeviceHandle handle = device_.Handle();
    return handle != 0 ? device_.Library().GetDeviceFWVersion(handle) : QString();
}

// Gathers what DecideUpdate and DownloadedUpdate compare against. This is the running version, the
// device firmware only when withDevice, the serial, and the trimmed downloaded version and kind
// code from settings.
CheckContext UpdateCenter::context(bool withDevice) {
    return {ProgramVersion(), withDevice ? deviceFirmware() : QString(), device_.Serial(),
            ReadSetting(keys::DownloadedSetupVersion).trimmed(),
            ReadSetting(keys::DownloadedSWorFW).trimmed()};
}

void UpdateCenter::showText(const QString& text) {
    gauge_->hide();
    panelText_->setAlignment(Qt::AlignCenter);
    panelText_->setText(text);
    downloadPanel_->show();
}

// Re-enables the button, which startDownload disables for the length of a download.
void UpdateCenter::showButton(const QString& text) {
    button_->setText(text);
    button_->setEnabled(true);
    buttonPanel_->show();
}

void UpdateCenter::UpdateCheck(const QString& serial, bool reportUnreachable, bool interactive,
                               std::function<void(const CheckResult&)> done) {
    // An automatic check gives way to one that runs; the About window's check
    // takes over from an automatic one, which has nobody waiting for it.
    if (service_.Running() && !reportUnreachable) {
        // The caller still gets its callback, with a default result (reached false), so it is
        // never left waiting.
        if (done) {
            done({});
        }
        return;
    }
    PalvexInfo info;
    info.id = serial;
    info.name = ReadSetting(keys::ClientOrgName);
    info.version = ProgramVersion();
    // The operator needs the device; the firmware version only an existing object.
    const bool hadDevice = device_.Handle() != 0;
    // With no handle yet, obtain_ is asked for one. The operator is read from either handle, but
    // the firmware only when a handle existed before this call.
    if (const DeviceHandle handle = hadDevice ? device_.Handle() : obtain_(); handle != 0) {
        info.operatorName = device_.Library().GetProtocolOperator(handle);
    }
    if (hadDevice) {
        info.currentFwVersion = deviceFirmware();
    }
    // A failed or switched-off service leaves result.reached false; only an answered call goes on
    // to the decision.
    service_.Check(info, [this, serial, reportUnreachable, interactive,
                          done = std::move(done)](const ServiceAnswer& answer) {
        CheckResult result;
        if (answer.status != ServiceAnswer::Status::Answered) {
            LogMessage(QStringLiteral("Update check: ") + answer.error, mlApp);
            if (reportUnreachable) {
                LogMessage(answer.status == ServiceAnswer::Status::Off
                               ? tr("The update check is off: no update service address is "
                                    "set.")
                               : tr(kServiceUnavailable),
                           mlApp, mmInf);
            }
            if (done) {
                done(result);
            }
            return;
        }
        result.reached = true;
        // Stored whenever the service answered, even when the message is empty.
        WriteSetting(keys::uitweaks::CustomerWarning, answer.reply.message.trimmed());
        // The context is built again after the call, since the device may have come or gone
        // meanwhile. The serial of the request replaces the one the connection holds.
        CheckContext known = context(device_.Handle() != 0);
        known.serial = serial;
        const UpdateDecision decision = DecideUpdate(answer.reply, known);
        result.version = decision.result;
        // A download in progress keeps its update; the next check offers again.
        if (decision.pending && stage_ != Stage::Downloading) {
            pending_ = decision.pending;
            stage_ = Stage::Offered;
            showText(pending_->kind == UpdateKind::Software
                         ? tr("An update for Palvex Software is available")
                         : tr("An update for PalvexPRO Firmware is available"));
            showButton(tr("Start download"));
            // An interactive check opens the window at once. An automatic one waits noticeDelayMs
            // and opens it only if the stage is still Offered then.
            if (interactive) {
                openWindow(false);
            } else {
                QTimer::singleShot(noticeDelayMs, this, [this] {
                    if (stage_ == Stage::Offered) {
                        openWindow(false);
                    }
                });
            }
        } else if (decision.noticeDownloaded) {
            // No offer, but the device firmware differs from the offered one, so the notice timer
            // looks shortly for a downloaded update to install.
            StartNoticeTimer();
        }
        if (done) {
            done(result);
        }
    });
}

void UpdateCenter::CheckForUpdates(std::function<void()> done) {
    // Keeps Checking() true through the internet test and the device step, before the service call
    // runs; finish clears it on every exit path.
    checkingByHand_ = true;
    const auto finish = [this, done] {
        checkingByHand_ = false;
        if (done) {
            done();
        }
    };
    TestInternetConnection(this, timeoutMs_, [this, finish](bool reached) {
        if (!reached) {
            LogMessage(tr(kServiceUnavailable), mlApp, mmInf);
            finish();
            return;
        }
        // Handle 0 means no device could be reached, and the check stops with a message.
        const DeviceHandle handle = device_.ObtainSilently();
        if (handle == 0) {
            LogMessage(tr("To check for the updates please connect your device with the "
                          "computer."),
                       mlApp, mmInf);
            finish();
            return;
        }
        // The serial comes from the connection, or from the library when the connection has none.
        QString serial = device_.Serial();
        if (serial.isEmpty()) {
            serial = device_.Library().GetDeviceSerial(handle);
        }
        UpdateCheck(serial, true, true, [this, finish](const CheckResult& result) {
            if (!result.reached) {
                finish();  // the check has said why
                return;
            }
            // The offer is measured against the program when the pending update is desktop
            // software, otherwise against the device firmware. Example: offered 2.1, installed 2.0
            // and DownloadedSetupVersion 2.1 give the already-downloaded message. An empty offered
            // version, or one equal to the installed version, gives the latest-version message. A
            // new version not yet downloaded logs nothing here.
            const bool desktop = pending_ && pending_->kind == UpdateKind::Software;
            const QString installed = desktop ? ProgramVersion() : deviceFirmware().trimmed();
            const QString offered = result.version.trimmed();
            if (!offered.isEmpty() && offered != installed &&
                offered == ReadSetting(keys::DownloadedSetupVersion).trimmed()) {
                LogMessage(tr("Update already downloaded. Please start update."), mlApp, mmInf);
            } else if (offered.isEmpty() || offered == installed) {
                LogMessage(tr("No updates available. You have the latest Palvex Software and "
                              "Firmware version."),
                           mlApp, mmInf);
            }
            finish();
        });
    });
}

// The stage is set straight from install, so a later StartClicked installs or downloads to match.
void UpdateCenter::Offer(const PendingUpdate& update, bool install) {
    pending_ = update;
    stage_ = install ? Stage::Downloaded : Stage::Offered;
    openWindow(install);
}

// Does nothing without a pending update or while the window is already visible. This way the
// delayed open and the notice timer do not refill a window that is showing.
void UpdateCenter::openWindow(bool install) {
    if (!pending_ || (window_ && window_->isVisible())) {
        return;
    }
    showText(pending_->header);
    showButton(install ? tr("Start update") : tr("Start download"));
    TfUpgradeInfo* window = Window();
    window->Fill(*pending_, install);
    window->show();
    window->raise();
    window->activateWindow();
}

// Offered starts a download only when none runs, and Downloaded installs. Idle and Downloading
// ignore the click.
void UpdateCenter::StartClicked() {
    if (stage_ == Stage::Offered && !downloads_.Running()) {
        startDownload();
    } else if (stage_ == Stage::Downloaded) {
        startUpdate();
    }
}

void UpdateCenter::startDownload() {
    if (!pending_) {
        return;
    }
    const QString folder = DownloadFolder();
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(DownloadFileName(*pending_));
    // Part files of other versions are never resumed; they only take space.
    const QString prefix = QFileInfo(pending_->localFile).completeBaseName() + QLatin1Char('-');
    // Example: localFile PalvexSetup.exe gives the prefix "PalvexSetup-". An older
    // PalvexSetup-2.0.exe.part is removed, while the part path of the current target is kept.
    for (const QString& name : QDir(folder).entryList({prefix + QStringLiteral("*.part")})) {
        if (QDir(folder).filePath(name) != FtpDownload::PartPath(target)) {
            QFile::remove(QDir(folder).filePath(name));
        }
    }
    // Hidden and disabled so that a second click cannot start another download; onDownloadEnded
    // shows or re-enables it.
    buttonPanel_->hide();
    button_->setEnabled(false);
    stage_ = Stage::Downloading;
    // Zero keeps the progress handler from scaling until sizeKnown reports the total.
    downloadSize_ = 0;
    downloads_.Start({pending_->host, pending_->user, pending_->password, pending_->remoteFile},
                     target);
}

void UpdateCenter::onDownloadEnded(const FtpOutcome& outcome) {
    const UpdateKind kind = pending_ ? pending_->kind : UpdateKind::Software;
    // Written for every outcome, from the pending kind, or Software when nothing is pending.
    WriteSetting(keys::DownloadedSWorFW, KindCode(kind));
    if (outcome.end == FtpOutcome::End::Downloaded && pending_) {
        gauge_->setValue(kGaugeSteps);
        showText(downloadedText(kind));
        // Path and size live only in memory. startUpdate installs only this file after checking
        // its size again, and onNotice requires the path.
        downloadedPath_ = outcome.path;
        downloadedSize_ = outcome.size;
        WriteSetting(keys::UpgradeInfo, pending_->info);
        WriteSetting(keys::DownloadedSetupVersion, pending_->offeredVersion);
        stage_ = Stage::Downloaded;
        showButton(tr("Start update"));
        // The notice timer then reopens the window in install mode through onNotice.
        StartNoticeTimer();
        emit downloadEnded(true);
        return;
    }
    // A cancel or a failure clears the downloaded version and path and returns to Idle, so the
    // next check can offer the update again.
    WriteSetting(keys::UpgradeInfo, QString());
    WriteSetting(keys::DownloadedSetupVersion, QString());
    downloadedPath_.clear();
    stage_ = Stage::Idle;
    buttonPanel_->hide();
    button_->setEnabled(true);
    // A cancel closes a visible update window. A failure keeps its error in the log and in the
    // panel's tooltip.
    if (outcome.end == FtpOutcome::End::Cancelled) {
        showText(tr("Download cancelled"));
        if (window_ && window_->isVisible()) {
            window_->close();
        }
    } else {
        showText(tr("Download failed"));
        LogMessage(QStringLiteral("Update download failed: ") + outcome.error, mlApp);
        downloadPanel_->setToolTip(outcome.error);
    }
    emit downloadEnded(false);
}

void UpdateCenter::StartNoticeTimer() {
    notice_.start();
}

void UpdateCenter::onNotice() {
    // Nothing is reopened during a download. Otherwise the offer is rebuilt from settings by
    // DownloadedUpdate, which returns one only when the downloaded version differs from the one in
    // use.
    if (stage_ == Stage::Downloading) {
        return;
    }
    const bool deviceExists = device_.Handle() != 0;
    const auto downloaded =
        DownloadedUpdate(context(deviceExists), ReadSetting(keys::UpgradeInfo), deviceExists);
    // Only a file this program run downloaded and verified can be installed.
    if (downloaded && !downloadedPath_.isEmpty()) {
        pending_ = *downloaded;
        stage_ = Stage::Downloaded;
        openWindow(true);
    }
}

void UpdateCenter::DeviceRemoved() {
    // Only firmware is tied to the device. A running firmware download is cancelled, and
    // onDownloadEnded then resets the state; a finished one is forgotten. Desktop updates are left
    // alone, and the notice timer runs in every case.
    const bool firmware = pending_ && pending_->kind == UpdateKind::Firmware;
    if (firmware && downloads_.Running()) {
        downloads_.Cancel();
    } else if (firmware && stage_ == Stage::Downloaded) {
        forgetDownloaded();
    }
    StartNoticeTimer();
}

void UpdateCenter::forgetDownloaded() {
    // DownloadedSWorFW is left as it is.
    WriteSetting(keys::UpgradeInfo, QString());
    WriteSetting(keys::DownloadedSetupVersion, QString());
    downloadedPath_.clear();
    stage_ = Stage::Idle;
    buttonPanel_->hide();
    downloadPanel_->hide();
}

void UpdateCenter::startUpdate() {
    // The file must still be the one whose size matched the server's.
    if (downloadedPath_.isEmpty() || QFileInfo(downloadedPath_).size() != downloadedSize_) {
        LogMessage(tr("The downloaded update is missing or damaged. Please check for updates "
                      "again."),
                   mlApp, mmWrn);
        // Idle makes StartClicked ignore further clicks on this file.
        stage_ = Stage::Idle;
        buttonPanel_->hide();
        return;
    }
    // Any code other than "SW", an empty one included, takes the firmware path.
    if (ReadSetting(keys::DownloadedSWorFW) != QLatin1String("SW")) {
        // The firmware window takes its image from one place.
        const QString image = FirmwareUpdate::ImagePath();
        QDir().mkpath(QFileInfo(image).path());
        // The old image is removed first, since QFile::copy does not overwrite an existing file.
        QFile::remove(image);
        if (!QFile::copy(downloadedPath_, image)) {
            LogMessage(tr("The firmware image cannot be prepared in \"%1\".").arg(image), mlApp,
                       mmWrn);
            return;
        }
        auto* window = new TfFwUpload(device_, obtain_, mainWindow_);
        // The window deletes itself when closed; the copied image stays in place.
        window->setAttribute(Qt::WA_DeleteOnClose);
        // A written image is done with; one that failed stays for another try.
        connect(&window->Update(), &FirmwareUpdate::finished, this, [this](bool written) {
            if (written) {
                QFile::remove(downloadedPath_);
                forgetDownloaded();
            }
        });
        window->show();
        return;
    }
    // Declining keeps the stage Downloaded, so a later click asks again.
    if (!ConfirmMessage(tr("For update installation Palvex software will be closed."), mlApp,
                        mmInf)) {
        return;
    }
    // starter_ is startSystemPackage unless SetPackageStarter replaced it.
    if (!starter_(downloadedPath_)) {
        LogMessage(tr("The update \"%1\" could not be started. Palvex stays open.")
                       .arg(QDir::toNativeSeparators(downloadedPath_)),
                   mlApp, mmWrn);
        return;
    }
    // Cleared before closing so that the next run does not see this version as downloaded.
    WriteSetting(keys::DownloadedSetupVersion, QString());
    mainWindow_->close();
}

bool UpdateCenter::startSystemPackage(const QString& path) {
    // An installer program runs by itself; a package goes to the program the
    // system opens it with.
    if (QFileInfo(path).isExecutable()) {
        // The result is whether the detached start or the system open reported success.
        return QProcess::startDetached(path, {});
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace palvex
