#pragma once

#include <QKeySequence>
#include <QMainWindow>
#include <QStyle>

#include <functional>

#include "TfExportData.h"

#include "TfSettingsMenu.h"
#include "startup_database.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolButton;
class TFResults;

namespace palvex {
class DeviceConnection;
class TFMyometerProperties;
class PortEnumerator;
class PortWatcher;
class UpdateCenter;
class TfUploadPreparation;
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
    // released and the file (created when missing) is opened. The window named by
    // uitweaks.OpenWindowOnStartup opens again unless the onboard window applies it.
    void ApplyDatabase(const QString& path, bool openStartupWindow = true);

    // Where the CSV export finds the results window's rows (no rows until set).
    // "Manual export to CSV": the export window over the results window's rows.
    void OpenCsvExport();

    QMdiArea* MdiArea() const { return mdiArea_; }
    // "Results (Ctrl+R)": opens the results window or brings it to the top; null
    // (after telling the user) without a database.
    TFResults* OpenResults();
    palvex::DeviceConnection& Device() { return device_; }
    const palvex::PortEnumerator& Ports() const { return ports_; }
    // Opens the settings menu (made on first use) on the page.
    void OpenSettings(TfSettingsMenu::Page page);
    // The download window, made on first use and kept.
    palvex::TFMyometerProperties* DownloadWindow();
    // "Upload Preparation (Ctrl+N)": the upload preparation window, made when
    // missing, at the top edge and on top; null without a database.
    palvex::TfUploadPreparation* OpenUploadPreparation();
    QString ConnectionText() const;
    // The update check with its status bar panels and windows.
    palvex::UpdateCenter* Updates() const { return updates_; }
    // "About (F2)": the About window, modal.
    void ShowAbout();

signals:
    // The window that uitweaks.OpenWindowOnStartup names, for the commands that open it.
    void startupWindowRequested(palvex::StartupWindow window);
    // A download stored measurements; the results window opens on this subject.
    void downloadFinished(qint64 lastSubjectId);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A command of the ribbon and the window's keys: icon, text, shortcut and the tip
    // shown on hovering and in the status bar (text and key when not given).
    QAction* addCommand(QStyle::StandardPixmap icon, const QString& text, const char* objectName,
                        const QKeySequence& shortcut, const QString& tip = QString());
    void createRibbon();
    // Shows the browser window at the top edge, maximised as last time, and activates it.
    void showAtTop(QMdiSubWindow* sub);
    // The results window's requests for graphs and reports open their windows here.
    void connectResultsRequests(TFResults* window);
    // After a download: the results window on the subject measured last.
    void showResultsOf(qint64 subject);
    // The export's "filtered results" and "selected rows": the rows of the
    // results window's Results tab, none when it is not open there.
    palvex::ExportConditions resultsWindowConditions() const;
    // "Download (Ctrl+D)": obtains the device and opens the download window.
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
    void openStartupWindow(palvex::StartupWindow window);
    // The "Date filter is ON" panel follows the active results window.
    void showDateFilterPanel();
    void connectPatternRequests(palvex::TfUploadPreparation* window);

    palvex::DeviceConnection& device_;
    const palvex::PortEnumerator& ports_;
    palvex::PortWatcher* watcher_ = nullptr;
    QMdiArea* mdiArea_;
    QToolButton* settingsButton_ = nullptr;
    TfSettingsMenu* settings_ = nullptr;
    palvex::TFMyometerProperties* downloadWindow_ = nullptr;
    QLabel* channelPanel_ = nullptr;
    QLabel* connectionPanel_ = nullptr;
    QLabel* dateFilterPanel_ = nullptr;
    bool releaseAfterDownload_ = false;
    palvex::UpdateCenter* updates_ = nullptr;
    // A download before an upload opens no results window.
    bool downloadBeforeUpload_ = false;
};
