#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

#include "FtpDownload.h"
#include "UpdateService.h"
#include "device_steps.h"
#include "update_offer.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace palvex {

class DeviceConnection;
class TfUpgradeInfo;

// The update check of the main window: asks the update service, offers what it
// found in the status bar and the update window, downloads it on a worker and
// starts it (the firmware window for the device, the system for the desktop
// package). Owns the status bar's "  Downloading:" panel and the button panel.
class UpdateCenter : public QObject {
    Q_OBJECT

public:
    // The service call and the internet test end within this by default.
    static constexpr int defaultTimeoutMs = UpdateService::defaultTimeoutMs;
    // The one-shot delay of the update notices.
    static constexpr int noticeDelayMs = 200;

    // Hands a verified package to the system: true once it was started.
    using PackageStarter = std::function<bool(const QString& path)>;

    struct CheckResult {
        bool reached = false;  // the service answered
        QString version;       // the version the check ended on
    };

    // Empties UpgradeInfo, DownloadedSetupVersion and DownloadedSWorFW: a new
    // main window starts without a downloaded update.
    UpdateCenter(DeviceConnection& device, DeviceObtainer obtain, QWidget* mainWindow,
                 int timeoutMs = defaultTimeoutMs);
    ~UpdateCenter() override;

    QWidget* DownloadPanel() const { return downloadPanel_; }
    QWidget* ButtonPanel() const { return buttonPanel_; }
    QString PanelText() const;
    QProgressBar* Gauge() const { return gauge_; }
    QPushButton* Button() const { return button_; }
    TfUpgradeInfo* Window();

    // Asks the service for the device with this serial number. Unreachable:
    // a message only with reportUnreachable. A found update opens the update
    // window now when interactive, otherwise shortly after. done (optional)
    // runs when the check has ended.
    void UpdateCheck(const QString& serial, bool reportUnreachable, bool interactive,
                     std::function<void(const CheckResult&)> done = {});
    bool Checking() const { return service_.Running() || checkingByHand_; }
    // The About window's "Check for Updates": the internet test, the device,
    // the check, and a message saying what came of it; done runs at the end.
    void CheckForUpdates(std::function<void()> done = {});

    // Shows this update as pending in the status bar and opens the update window.
    void Offer(const PendingUpdate& update, bool install);
    const std::optional<PendingUpdate>& Pending() const { return pending_; }

    // The status bar button: "Start download" or "Start update".
    void StartClicked();
    bool Downloading() const { return downloads_.Running(); }
    DownloadThread& Downloads() { return downloads_; }

    // Looks again, shortly, at a downloaded update waiting to be installed.
    void StartNoticeTimer();
    // The device went away: its firmware download stops and a downloaded
    // firmware image is forgotten.
    void DeviceRemoved();

    void SetPackageStarter(PackageStarter starter) { starter_ = std::move(starter); }
    // Where downloads are kept, one file per version.
    static QString DownloadFolder();

signals:
    // A download ended; downloaded: the file is complete and verified.
    void downloadEnded(bool downloaded);

private:
    enum class Stage { Idle, Offered, Downloading, Downloaded };

    CheckContext context(bool withDevice);
    QString deviceFirmware();
    void showText(const QString& text);
    void showButton(const QString& text);
    void openWindow(bool install);
    void startDownload();
    void startUpdate();
    void onDownloadEnded(const FtpOutcome& outcome);
    void onNotice();
    // No downloaded update any more: settings emptied, panels hidden.
    void forgetDownloaded();
    static bool startSystemPackage(const QString& path);

    DeviceConnection& device_;
    DeviceObtainer obtain_;
    QWidget* mainWindow_;
    int timeoutMs_;
    UpdateService service_;
    DownloadThread downloads_;
    QTimer notice_;
    QWidget* downloadPanel_;
    QLabel* panelText_;
    QProgressBar* gauge_;
    QWidget* buttonPanel_;
    QPushButton* button_;
    QPointer<TfUpgradeInfo> window_;
    std::optional<PendingUpdate> pending_;
    QString downloadedPath_;
    qint64 downloadedSize_ = -1;
    qint64 downloadSize_ = 0;
    Stage stage_ = Stage::Idle;
    bool checkingByHand_ = false;
    PackageStarter starter_ = &UpdateCenter::startSystemPackage;
};

}  // namespace palvex
