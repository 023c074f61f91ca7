#pragma once

#include <QMainWindow>

#include "TfSettingsMenu.h"
#include "startup_database.h"

class QLabel;
class QMdiArea;
class QToolButton;

namespace palvex {
class DeviceConnection;
class TFMyometerProperties;
class PortEnumerator;
class PortWatcher;
}  // namespace palvex

// The program's main window: the ribbon, the settings menu, the windows of the
// commands as MDI children and the status bar with the channel and the device.
class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    TMainForm(palvex::DeviceConnection& device, const palvex::PortEnumerator& ports,
              QWidget* parent = nullptr);

    // The steps after the window is first shown with its database open: title,
    // the start-up log line, the USB watcher, the window named by
    // uitweaks.OpenWindowOnStartup and the search for the device, which runs on a
    // worker and shows its outcome in the status bar when it ends.
    void StartUp();

    // Applies a database file chosen by the user: nothing when it is the one in
    // use; otherwise the windows on the old database close, the device object is
    // released and the file (created when missing) is opened.
    void ApplyDatabase(const QString& path);

    QMdiArea* MdiArea() const { return mdiArea_; }
    palvex::DeviceConnection& Device() { return device_; }
    // Opens the settings menu (made on first use) on the page.
    void OpenSettings(TfSettingsMenu::Page page);
    // The download window, made on first use and kept.
    palvex::TFMyometerProperties* DownloadWindow();
    QString ConnectionText() const;

signals:
    // The window that uitweaks.OpenWindowOnStartup names, for the commands that open it.
    void startupWindowRequested(palvex::StartupWindow window);
    // A download stored measurements; the results window opens on this subject.
    void downloadFinished(qint64 lastSubjectId);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createRibbon();
    // "Download (Ctrl+D)": obtains the device and opens the download window.
    QAction* createDownloadAction();
    // Ctrl+Alt+K (the Calibration page) and Ctrl+Alt+J (the stand adjustment).
    void createMaintenanceKeys();
    void download();
    void createStatusBar();
    void showChannel();
    void showDevice(bool connected);
    void selectDatabase();
    // After a change of database: the workbook recorded in the new database.
    void followWorkbookOfDatabase();
    void openUserManual();
    void onSearchFinished(const QString& port);
    void onPortArrived(const QString& port);
    void onPortRemoved(const QString& port);

    palvex::DeviceConnection& device_;
    const palvex::PortEnumerator& ports_;
    palvex::PortWatcher* watcher_ = nullptr;
    QMdiArea* mdiArea_;
    QToolButton* settingsButton_ = nullptr;
    TfSettingsMenu* settings_ = nullptr;
    palvex::TFMyometerProperties* downloadWindow_ = nullptr;
    QLabel* channelPanel_ = nullptr;
    QLabel* connectionPanel_ = nullptr;
};
