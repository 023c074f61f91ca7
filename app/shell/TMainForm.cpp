/*
 * Builds the main window: an MDI area for the child windows, a toolbar ribbon of commands, and a
 * status bar that shows the channel, the connection and the date filter. It shares one
 * DeviceConnection with every window that talks to the device. USB port events, the start-up
 * device search and downloads all update the connection panel, and the device is released when the
 * database changes, when its port is removed or when the window closes. Results, upload
 * preparation, settings and download windows are created on first use, then found again by object
 * name or by a kept pointer. The port watcher, the device search and the start-up window begin in
 * StartUp, not in the constructor.
 */
#include "TMainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "DeviceConnection.h"
#include "DeviceRuns.h"
#include "PortEnumerator.h"
#include "PortWatcher.h"
#include "TAboutBox.h"
#include "TFMyometerProperties.h"
#include "TFResults.h"
#include "TMeasureList.h"
#include "TMyBase.h"
#include "TfCalibrationPage.h"
#include "TfCommunForm.h"
#include "TfDeviceSettingsPage.h"
#include "TfImportDatabase.h"
#include "TfLocationsPage.h"
#include "TfPerson.h"
#include "TfTipOfTheDay.h"
#include "TfUploadPreparation.h"
#include "TfUploadWarning.h"
#include "UpdateCenter.h"
#include "analytics_file.h"
#include "database_choice.h"
#include "device_port.h"
#include "edition_switch.h"
#include "graph_windows.h"
#include "log_message.h"
#include "pattern_windows.h"
#include "report_windows.h"
#include "ribbon_group.h"
#include "settings.h"
#include "settings_keys.h"
#include "web_pages.h"
#include "workbook_command.h"

using namespace palvex;

namespace {

// Only the exact text USB counts as USB mode; any other value, empty included, does not.
bool usbMode() {
    return ReadSetting(keys::meter::BluetoothOrUSB) == QLatin1String("USB");
}

}  // namespace

TMainForm::TMainForm(DeviceConnection& device, const PortEnumerator& ports, QWidget* parent)
    : QMainWindow(parent), device_(device), ports_(ports), mdiArea_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("PalvexPRO"));
    setCentralWidget(mdiArea_);
    createRibbon();
    // createStatusBar creates updates_, which ShowAbout and StartUp use later.
    createStatusBar();
    // A device search started in StartUp reports here.
    connect(&device_, &DeviceConnection::searchFinished, this, &TMainForm::onSearchFinished);
    connect(this, &TMainForm::startupWindowRequested, this, &TMainForm::openStartupWindow);
    // Each change of the active child window decides again whether the date filter notice shows.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &TMainForm::showDateFilterPanel);
    // Three quarters of the available screen size in each direction, e.g. 1600 x 900 gives 1200 x
    // 675.
    resize(QGuiApplication::primaryScreen()->availableSize() * 3 / 4);
}

QAction* TMainForm::addCommand(QStyle::StandardPixmap icon, const QString& text,
                               const char* objectName, const QKeySequence& shortcut,
                               const QString& tip) {
    auto* action = new QAction(style()->standardIcon(icon), text, this);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setShortcut(shortcut);
    // The tip names the key, as "Results (Ctrl+R)".
    const QString shown =
        !tip.isEmpty() ? tip
        : shortcut.isEmpty()
            ? text
            : QStringLiteral("%1 (%2)").arg(text, shortcut.toString(QKeySequence::NativeText));
    // An explicit tip wins; otherwise a command without a shortcut shows its text alone. The same
    // text goes to the status bar.
    action->setToolTip(shown);
    action->setStatusTip(shown);
    // Adding the action to the main window lets its shortcut work even though the command sits
    // only in a ribbon group.
    addAction(action);
    return action;
}

void TMainForm::createRibbon() {
    auto* ribbon = addToolBar(QStringLiteral("Palvex"));
    ribbon->setObjectName(QStringLiteral("Ribbon"));
    ribbon->setMovable(false);
    ribbon->setFloatable(false);

    settingsButton_ = new QToolButton(ribbon);
    settingsButton_->setText(QStringLiteral("Palvex"));
    // The button opens its menu at once on click instead of running a default action.
    settingsButton_->setPopupMode(QToolButton::InstantPopup);
    settingsButton_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    settingsButton_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    auto* settingsMenu = new QMenu(settingsButton_);
    const std::pair<QString, TfSettingsMenu::Page> pages[] = {
        {tr("Locations"), TfSettingsMenu::Locations},
        {tr("Preferences"), TfSettingsMenu::Preferences},
        {tr("Deleted items"), TfSettingsMenu::DeletedItems},
        {tr("Device settings"), TfSettingsMenu::DeviceSettings},
        {tr("Test measurement"), TfSettingsMenu::TestMeasurement},
        {tr("Calibration"), TfSettingsMenu::Calibration}};
    // Each page item opens the settings window on its own page; the page is copied into the
    // lambda.
    for (const auto& [caption, page] : pages) {
        QAction* item =
            settingsMenu->addAction(caption, this, [this, page = page] { OpenSettings(page); });
        if (page == TfSettingsMenu::Calibration) {
            // The calibration item is hidden unless the setting is exactly "1"; the Ctrl+Alt+K key
            // from createMaintenanceKeys still opens that page.
            item->setVisible(ReadSetting(keys::uitweaks::ShowCalibrationForm) ==
                             QLatin1String("1"));
        }
    }
    createMaintenanceKeys();
    settingsMenu->addSeparator();
    // Exit closes the main window, which runs closeEvent.
    auto* exit = settingsMenu->addAction(tr("Exit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("acnExit"));
    settingsButton_->setMenu(settingsMenu);
    ribbon->addWidget(settingsButton_);

    // No shortcut is set here, because Ctrl+N belongs to Upload Preparation; the tip only names
    // the key.
    auto* newPerson = addCommand(QStyle::SP_FileDialogNewFolder, tr("New Person"), "acnNewPerson",
                                 {}, tr("New Person (Ctrl+N)"));
    connect(newPerson, &QAction::triggered, this, [this] {
        // With the upload preparation open, its own command adds the new subject to its list.
        if (auto* preparation =
                mdiArea_->findChild<TfUploadPreparation*>(QStringLiteral("fUploadPreparation"))) {
            preparation->Subjects().newItem->trigger();
        } else {
            TfPerson::CreateNew(this);
        }
    });
    // As for New Person, the key is only named: Ctrl+P prints in the report and graph windows.
    auto* newPattern = addCommand(QStyle::SP_FileDialogNewFolder, tr("New Pattern"),
                                  "acnNewPattern", {}, tr("New Pattern (Ctrl+P)"));
    connect(newPattern, &QAction::triggered, this, [this] {
        // With the upload preparation open, its own command adds the new pattern to its list.
        if (auto* preparation =
                mdiArea_->findChild<TfUploadPreparation*>(QStringLiteral("fUploadPreparation"))) {
            preparation->Patterns().newItem->trigger();
        } else {
            ComposePattern(0, this);
        }
    });
    auto* selectDatabase = addCommand(QStyle::SP_DriveHDIcon, tr("Select Database"),
                                      "acnSelectDatabase", QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(selectDatabase, &QAction::triggered, this, &TMainForm::selectDatabase);
    auto* importDatabase = addCommand(QStyle::SP_DialogOpenButton, tr("Import database"),
                                      "acnImportDatabase", QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(importDatabase, &QAction::triggered, this, [this] {
        // The import window is modal and lives only for this command; a cancelled file question
        // ends the command before anything is closed.
        TfImportDatabase window(this);
        const QString path = window.AskForFile();
        if (path.isEmpty()) {
            return;
        }
        window.ChooseFile(path);
        // The import adds rows the results window would not show until reopened.
        if (auto* results = mdiArea_->findChild<TFResults*>(QStringLiteral("FResults"))) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(results->parentWidget())) {
                sub->close();
            }
        }
        window.exec();
    });
    auto* userManual = addCommand(QStyle::SP_DialogHelpButton, tr("User Manual"), "acnUserManual",
                                  QKeySequence(Qt::Key_F1));
    connect(userManual, &QAction::triggered, this, &TMainForm::openUserManual);
    auto* results = addCommand(QStyle::SP_FileDialogContentsView, tr("Results"), "acnResults",
                               QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(results, &QAction::triggered, this, &TMainForm::OpenResults);
    auto* download = addCommand(QStyle::SP_ArrowDown, tr("Download"), "acnDownload",
                                QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(download, &QAction::triggered, this, &TMainForm::download);
    auto* exportExcel =
        addCommand(QStyle::SP_FileDialogContentsView, tr("Automatic export"), "acnExportExcel",
                   QKeySequence(Qt::CTRL | Qt::Key_A), tr("Automatic export to MS Excel (Ctrl+A)"));
    connect(exportExcel, &QAction::triggered, this, [this] { RunWorkbookExport(this); });
    auto* exportCsv =
        addCommand(QStyle::SP_DialogSaveButton, tr("Manual export"), "acnExportCSV",
                   QKeySequence(Qt::CTRL | Qt::Key_S), tr("Manual export to CSV (Ctrl+S)"));
    connect(exportCsv, &QAction::triggered, this, &TMainForm::OpenCsvExport);

    auto* about = addCommand(QStyle::SP_MessageBoxInformation, tr("About"), "acnAbout",
                             QKeySequence(Qt::Key_F2));
    connect(about, &QAction::triggered, this, &TMainForm::ShowAbout);
    auto* publications = addCommand(QStyle::SP_DirLinkIcon, tr("Publications"), "acnPublications",
                                    QKeySequence(Qt::Key_F3));
    connect(publications, &QAction::triggered, this,
            [this] { OpenWebPage(keys::update::PublicationsUrl, this); });

    auto* upload = addCommand(QStyle::SP_ArrowUp, tr("Upload"), "acnUpload",
                              QKeySequence(Qt::CTRL | Qt::Key_U));
    // Upload stays disabled until an upload preparation window exists; OpenUploadPreparation
    // enables it.
    upload->setEnabled(false);
    connect(upload, &QAction::triggered, this, [this] {
        auto* window =
            mdiArea_->findChild<TfUploadPreparation*>(QStringLiteral("fUploadPreparation"));
        if (!window) {
            return;
        }
        auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        // A press while another window is active only activates the preparation window; the upload
        // starts only when that window already was active.
        const bool active = sub && mdiArea_->activeSubWindow() == sub;
        if (sub) {
            mdiArea_->setActiveSubWindow(sub);
        }
        if (active) {
            window->UploadAction()->trigger();
        }
    });
    auto* preparation = addCommand(QStyle::SP_FileDialogListView, tr("Upload Preparation"),
                                   "acnUploadPrep", QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(preparation, &QAction::triggered, this, &TMainForm::OpenUploadPreparation);
    ribbon->addWidget(new RibbonGroup(tr("Upload & Download"), {upload, download}, ribbon));
    ribbon->addWidget(new RibbonGroup(tr("Preparation"), {preparation}, ribbon));
    ribbon->addWidget(
        new RibbonGroup(tr("Measurement result"), {results, exportExcel, exportCsv}, ribbon));
    ribbon->addWidget(new RibbonGroup(tr("Data"), {newPattern, newPerson}, ribbon));
    ribbon->addWidget(new RibbonGroup(tr("Databases"), {selectDatabase, importDatabase}, ribbon));
    ribbon->addWidget(new RibbonGroup(tr("User Manual & About"), {userManual, about}, ribbon));
    ribbon->addWidget(new RibbonGroup(tr("Publications"), {publications}, ribbon));
}

// Gives the scopes of the selected rows and of all rows of the results window, in that order; it
// gives an empty pair when the window is closed or shows another tab.
ExportConditions TMainForm::resultsWindowConditions() const {
    const auto* results = mdiArea_->findChild<TFResults*>(QStringLiteral("FResults"));
    if (!results || results->Tabs()->currentIndex() != TFResults::ResultsTab) {
        return {};
    }
    const ResultsModel& rows = results->ResultsRows();
    // Averaged rows stand for every tap of their series entry; detailed rows for one result.
    const auto scopeOf = [&](const QList<int>& indexes) {
        ExportScope scope;
        scope.kind =
            results->Averaged() ? ExportScope::Kind::SeriesEntries : ExportScope::Kind::Results;
        for (int index : indexes) {
            // Indexes without a row are skipped.
            if (const ResultRow* row = rows.RowAt(index)) {
                if (results->Averaged()) {
                    // Averaged rows go in as pairs of series id and entry id, detailed rows as
                    // result ids; one scope never holds both.
                    scope.pairs.emplace_back(row->seriesId, row->entryId);
                } else {
                    scope.keys.push_back(row->resultId);
                }
            }
        }
        return scope;
    };
    QList<int> all;
    for (int index = 0; index < rows.rowCount(); ++index) {
        all << index;
    }
    QList<int> selected;
    // Only rows selected as whole rows in the results grid count as the selection.
    for (const QModelIndex& index : results->ResultsGrid()->selectionModel()->selectedRows()) {
        selected << index.row();
    }
    return {scopeOf(selected), scopeOf(all)};
}

void TMainForm::OpenCsvExport() {
    // The success message appears only when Execute returns true.
    if (TfExportData::Execute(resultsWindowConditions(), this)) {
        LogMessage(tr("Manual data export to CSV format successfully completed!"), mlApp, mmInf);
    }
}

// These actions are added to the main window only, with no menu or ribbon entry, so they are
// reached through their keys alone.
void TMainForm::createMaintenanceKeys() {
    auto* calibration = new QAction(tr("Calibration"), this);
    calibration->setObjectName(QStringLiteral("acnCalibrationPage"));
    calibration->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K));
    connect(calibration, &QAction::triggered, this,
            [this] { OpenSettings(TfSettingsMenu::Calibration); });
    addAction(calibration);
    auto* stand = new QAction(tr("Stand adjustment"), this);
    stand->setObjectName(QStringLiteral("acnStandAdjustment"));
    stand->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J));
    connect(stand, &QAction::triggered, this, [this] {
        // The settings window is created first when needed, so its calibration page exists before
        // StandAdjustment is called.
        if (!settings_) {
            OpenSettings(TfSettingsMenu::Calibration);
        }
        settings_->CalibrationPage()->StandAdjustment();
    });
    addAction(stand);
    auto* edition = new QAction(tr("Switch edition"), this);
    edition->setObjectName(QStringLiteral("acnEditionSwitch"));
    edition->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_F1));
    connect(edition, &QAction::triggered, this, [this] {
        // The main window closes only when the edition switch reports success.
        if (SwitchEdition(EditionWindow::Main)) {
            close();
        }
    });
    addAction(edition);
}

void TMainForm::download() {
    // Nothing happens when Obtain returns 0, meaning no device handle was obtained.
    if (TfCommunForm::Obtain(device_, this) == 0) {
        return;
    }
    DownloadWindow()->ShowDownload(DownloadMode::Protocol);
    // Here either a non-zero handle or a known serial counts as connected.
    showDevice(device_.Handle() != 0 || !device_.Serial().isEmpty());
}

TFMyometerProperties* TMainForm::DownloadWindow() {
    // The window is created once on first use and reused afterwards; its signal connections are
    // made only then.
    if (!downloadWindow_) {
        downloadWindow_ = new TFMyometerProperties(
            device_, [this] { return TfCommunForm::Obtain(device_, this); }, this);
        // The finished signal is passed on as this window's downloadFinished before the handler
        // connected below runs.
        connect(downloadWindow_, &TFMyometerProperties::downloadFinished, this,
                &TMainForm::downloadFinished);
        connect(downloadWindow_, &TFMyometerProperties::downloadFinished, this,
                [this](qint64 lastSubject) {
                    // A device release deferred by onPortRemoved happens here, once the download's
                    // worker is done.
                    if (releaseAfterDownload_) {
                        releaseAfterDownload_ = false;
                        device_.Release();
                    }
                    // A download started by the upload hook opens no results window; otherwise the
                    // results window shows the last subject downloaded.
                    if (!downloadBeforeUpload_) {
                        showResultsOf(lastSubject);
                    }
                });
        // A subject created on the device is named in the subject window.
        downloadWindow_->Controller().SetSubjectNamer([this](qint64 subject, const SubjectName&) {
            return TfPerson::Edit(tr("Please enter info for the new subject. "), subject, this);
        });
    }
    return downloadWindow_;
}

void TMainForm::createStatusBar() {
    auto* channelCaption = new QLabel(tr("Channel:"), this);
    channelPanel_ = new QLabel(this);
    connectionPanel_ = new QLabel(this);
    connectionPanel_->setObjectName(QStringLiteral("ConnectionPanel"));
    // Shown by the results window while its date filter is on.
    dateFilterPanel_ = new QLabel(tr("Date filter is ON"), this);
    dateFilterPanel_->setObjectName(QStringLiteral("DateFilterPanel"));
    dateFilterPanel_->hide();
    // Panels appear in the order added: channel caption and text, connection, date filter, then
    // the update center's two panels.
    statusBar()->addWidget(channelCaption);
    statusBar()->addWidget(channelPanel_);
    statusBar()->addWidget(connectionPanel_);
    statusBar()->addWidget(dateFilterPanel_);
    // The update center obtains the device handle through TfCommunForm::Obtain, like the downloads
    // do.
    updates_ = new UpdateCenter(
        device_, [this] { return TfCommunForm::Obtain(device_, this); }, this);
    statusBar()->addWidget(updates_->DownloadPanel());
    statusBar()->addWidget(updates_->ButtonPanel());
}

void TMainForm::ShowAbout() {
    TAboutBox about(*updates_, this);
    about.exec();
}

void TMainForm::StartUp() {
    QApplication::setApplicationDisplayName(QStringLiteral("PalvexPRO"));
    setWindowTitle(QStringLiteral("PalvexPRO [%1]").arg(QStringLiteral(PALVEX_VERSION)));
    LogMessage(QStringLiteral("Application started"), mlApp);
    settingsButton_->setToolTip(tr("Settings menu"));

    // In demo mode no port watcher is created, so port arrival and removal are never handled.
    if (!InDemoMode()) {
        watcher_ = new PortWatcher(ports_, PortWatcher::defaultIntervalMs, this);
        connect(watcher_, &PortWatcher::arrived, this, &TMainForm::onPortArrived);
        connect(watcher_, &PortWatcher::removed, this, &TMainForm::onPortRemoved);
    }
    // The start-up window follows the setting; openStartupWindow opens results or upload
    // preparation and ignores any other choice.
    emit startupWindowRequested(startupWindow(ReadSetting(keys::uitweaks::OpenWindowOnStartup)));

    // In demo mode only the configured port is searched; otherwise every port the enumerator lists
    // is searched.
    if (usbMode()) {
        // The search reports to onSearchFinished; the window is usable meanwhile.
        device_.StartSearch(InDemoMode() ? QStringList{ConfiguredPort()} : ports_.Ports());
    } else {
        // Outside USB mode the connection panel is left empty.
        connectionPanel_->clear();
    }
    showChannel();
    TfTipOfTheDay::RunAtStartup(this);

    QString warning = ReadSetting(keys::uitweaks::CustomerWarning);
    // A stored <br> becomes a carriage return; a warning that is empty after trimming shows
    // nothing.
    warning.replace(QLatin1String("<br>"), QLatin1String("\r"));
    if (!warning.trimmed().isEmpty()) {
        LogMessage(warning.trimmed(), mlApp, mmInf);
    }
    updates_->StartNoticeTimer();
}

void TMainForm::onSearchFinished(const QString& port) {
    // The port is passed to StoreFoundPort whatever it holds, the empty text included.
    StoreFoundPort(port);
    showChannel();
    // Unlike download, this check needs both a handle and a serial to count as connected.
    showDevice(device_.Handle() != 0 && !device_.Serial().isEmpty());
    // The start-up check: silent when the service cannot be reached.
    if (!port.isEmpty() && !device_.Serial().isEmpty() && !InDemoMode()) {
        updates_->UpdateCheck(device_.Serial(), false, false);
    }
}

void TMainForm::showChannel() {
    channelPanel_->setText(ChannelText());
}

void TMainForm::showDevice(bool connected) {
    connectionPanel_->setText(connected ? tr("Device connected") + QStringLiteral(" SN: ") +
                                              device_.Serial()
                                        : tr("Device is not connected"));
}

QString TMainForm::ConnectionText() const {
    return connectionPanel_->text();
}

// Only in USB mode is an arriving port stored, and the device is then obtained at once.
void TMainForm::onPortArrived(const QString& port) {
    if (!usbMode()) {
        return;
    }
    StoreFoundPort(port);
    showChannel();
    TfCommunForm::Obtain(device_, this);
    showDevice(device_.Handle() != 0 && !device_.Serial().isEmpty());
    if (device_.Handle() != 0 && !device_.Serial().isEmpty() && !InDemoMode()) {
        // The check after a port arrives passes true as its third argument, unlike the start-up
        // check.
        updates_->UpdateCheck(device_.Serial(), false, true);
    }
}

void TMainForm::onPortRemoved(const QString& port) {
    // Removal of any port other than the configured one is ignored.
    if (!usbMode() || port != ConfiguredPort()) {
        return;
    }
    showDevice(false);
    updates_->DeviceRemoved();
    if (downloadWindow_ && downloadWindow_->Controller().Running()) {
        // The download's worker holds the handle; it is released when the download ends.
        releaseAfterDownload_ = true;
        return;
    }
    device_.Release();
}

void TMainForm::ApplyDatabase(const QString& path, bool openStartupWindow) {
    // A blank path, such as that of a cancelled file dialog, or the current database changes
    // nothing.
    if (path.trimmed().isEmpty() || IsCurrentDatabase(path)) {
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Every child window is closed before the switch, so none keeps showing the old database's
    // data.
    mdiArea_->closeAllSubWindows();
    // The library keeps the database path of its device object.
    device_.Release();
    // The workbook setting is updated only when ChooseDatabase succeeds.
    if (ChooseDatabase(path)) {
        followWorkbookOfDatabase();
    }
    // The wait cursor is restored before the start-up window opens, and that window opens only
    // when asked for.
    QGuiApplication::restoreOverrideCursor();
    if (openStartupWindow) {
        emit startupWindowRequested(
            startupWindow(ReadSetting(keys::uitweaks::OpenWindowOnStartup)));
    }
}

void TMainForm::followWorkbookOfDatabase() {
    // A workbook of another kind than the export's own is the user's choice and stays.
    const QString stored = ReadSetting(keys::report::AnalyticsFile).trimmed();
    // Example: a stored name ending in .xls or .csv stays, while one ending in .XLSX, or an empty
    // one, is replaced by the new database's workbook.
    if (!stored.isEmpty() && !stored.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) &&
        !stored.endsWith(QLatin1String(".xlsm"), Qt::CaseInsensitive)) {
        return;
    }
    // The previous database's workbook never carries over: without a workbook
    // of its own the new database has none until one is chosen.
    WriteSetting(keys::report::AnalyticsFile, ReadAnalyticsFile());
}

void TMainForm::selectDatabase() {
    // DontConfirmOverwrite lets an existing database be picked without a question about replacing
    // it; Cancel gives an empty path, which ApplyDatabase ignores.
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Select or Create New"), ReadSetting(keys::storage::SQLCompactFile),
        tr("Database files (*.sdf)"), nullptr, QFileDialog::DontConfirmOverwrite);
    ApplyDatabase(path);
}

void TMainForm::OpenSettings(TfSettingsMenu::Page page) {
    // The settings window is created once, and its page signals are connected only then, so
    // reopening adds no duplicate connections.
    if (!settings_) {
        settings_ = new TfSettingsMenu(this, &device_);
        connect(settings_->LocationsPage(), &TfLocationsPage::databaseChosen, this,
                [this](const QString& path) { ApplyDatabase(path); });
        connect(settings_->DeviceSettingsPage(), &TfDeviceSettingsPage::portChanged, this,
                &TMainForm::showChannel);
        connect(settings_->DeviceSettingsPage(), &TfDeviceSettingsPage::fullDownloadRequested, this,
                [this] {
                    // A full download runs only when a device handle is obtained.
                    if (TfCommunForm::Obtain(device_, this) != 0) {
                        DownloadWindow()->ShowDownload(DownloadMode::Full);
                    }
                });
    }
    settings_->Open(page);
}

void TMainForm::openUserManual() {
    const QString manual = ReadSetting(keys::uitweaks::UserManual).trimmed();
    // An empty setting and a path the desktop cannot open give the same message.
    if (manual.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(manual))) {
        LogMessage(tr("The user manual \"%1\" can not be opened.").arg(manual), mlApp, mmInf);
    }
}

TFResults* TMainForm::OpenResults() {
    // Without a connected database no results window opens, and the caller gets null.
    if (!PalvexDBConn || !PalvexDBConn->Connected()) {
        LogMessage(QStringLiteral("Result form can\u00B4t be open when database is not available"),
                   mlDebug, mmInf);
        return nullptr;
    }
    // An existing results window is only activated and returned.
    if (auto* existing = mdiArea_->findChild<TFResults*>(QStringLiteral("FResults"))) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(existing->parentWidget())) {
            mdiArea_->setActiveSubWindow(sub);
        }
        return existing;
    }
    auto* window = new TFResults;
    // A window that reports itself unusable is not added, and null is returned.
    if (!window->IsUsable()) {
        return nullptr;
    }
    QMdiSubWindow* sub = mdiArea_->addSubWindow(window);
    connect(window, &TFResults::dateFilterChanged, this, &TMainForm::showDateFilterPanel);
    connectResultsRequests(window);
    showAtTop(sub);
    return window;
}

void TMainForm::showAtTop(QMdiSubWindow* sub) {
    // Keeps the horizontal position and moves the window to the top edge before showing it.
    sub->move(sub->x(), 0);
    // The window is shown maximized only when the trimmed setting is exactly "1".
    if (ReadSetting(keys::uitweaks::MaximizeBrowserOnOpen).trimmed() == QLatin1String("1")) {
        sub->showMaximized();
    } else {
        sub->show();
    }
    mdiArea_->setActiveSubWindow(sub);
}

void TMainForm::connectResultsRequests(TFResults* window) {
    // Graph windows open inside the MDI area, while exports and reports get the main window as
    // parent.
    connect(window, &TFResults::parameterGraphsRequested, this,
            [this](std::shared_ptr<TMeasureList> list, const QString& subject) {
                OpenParameterGraphs(mdiArea_, std::move(list), subject);
            });
    connect(window, &TFResults::estimationGraphRequested, this,
            [this](std::shared_ptr<TMeasureList> list, const QString& subject) {
                OpenEstimationGraph(mdiArea_, std::move(list), subject);
            });
    connect(window, &TFResults::accelerationGraphRequested, this,
            [this](const AccelerationGraphRequest& request) {
                OpenAccelerationGraph(mdiArea_, request);
            });
    connect(window, &TFResults::accelerationExportRequested, this,
            [this](const AccelerationGraphRequest& request) {
                ExportAccelerationSignal(this, request);
            });
    connect(window, &TFResults::symmetryReportRequested, this,
            [this](qint64 seriesId) { OpenSymmetryReport(this, seriesId); });
    connect(window, &TFResults::multiscanReportRequested, this,
            [this](qint64 seriesA, qint64 entryA, qint64 seriesB, qint64 entryB) {
                OpenMultiscanReport(this, {seriesA, entryA}, {seriesB, entryB});
            });
    connect(window, &TFResults::comparisonReportRequested, this,
            [this](const ComparedValues& reference, const ComparedValues& current) {
                OpenComparisonReport(this, reference, current);
            });
}

void TMainForm::showResultsOf(qint64 subject) {
    if (TFResults* results = OpenResults()) {
        results->ReloadLists();
        // Subject ids at or below 0 only reload the lists, without selecting anyone.
        if (subject > 0) {
            results->SelectSubject(subject);
        }
    }
}

void TMainForm::openStartupWindow(StartupWindow window) {
    // Any other choice opens nothing.
    if (window == StartupWindow::Results) {
        OpenResults();
    } else if (window == StartupWindow::UploadPreparation) {
        OpenUploadPreparation();
    }
}

TfUploadPreparation* TMainForm::OpenUploadPreparation() {
    LogMessage(QStringLiteral("TMainForm.acnUploadPrepExecute"), mlApp);
    if (!PalvexDBConn || !PalvexDBConn->Connected()) {
        return nullptr;
    }
    auto* window = mdiArea_->findChild<TfUploadPreparation*>(QStringLiteral("fUploadPreparation"));
    QMdiSubWindow* sub = window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
    // The window is built once; later calls only bring it to the top.
    if (!window) {
        UploadHooks hooks;
        hooks.obtain = [this] { return TfCommunForm::Obtain(device_, this); };
        hooks.askWarning = [this] {
            // The warning's three choices map one to one onto UploadWarningChoice; any value
            // outside the switch counts as Cancel.
            switch (TfUploadWarning::Ask(TfUploadWarning::Layout::Desktop, this)) {
                case TfUploadWarning::Choice::Download:
                    return UploadWarningChoice::Download;
                case TfUploadWarning::Choice::Upload:
                    return UploadWarningChoice::Upload;
                case TfUploadWarning::Choice::Cancel:
                    break;
            }
            return UploadWarningChoice::Cancel;
        };
        hooks.download = [this] {
            // The flag is set only while the download runs, so DownloadWindow's finished handler
            // opens no results window; the hook reports success only for the Downloaded outcome.
            downloadBeforeUpload_ = true;
            const bool complete = DownloadWindow()->ShowDownload(DownloadMode::Protocol) ==
                                  TFMyometerProperties::Downloaded;
            downloadBeforeUpload_ = false;
            return complete;
        };
        window = new TfUploadPreparation(device_, std::move(hooks));
        // Both the window and its subwindow delete themselves on close, so findChild finds nothing
        // afterwards and the next call builds a new window.
        window->setAttribute(Qt::WA_DeleteOnClose);
        connectPatternRequests(window);
        sub = mdiArea_->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // "Upload" works only while the window exists.
        if (auto* upload = findChild<QAction*>(QStringLiteral("acnUpload"))) {
            upload->setEnabled(true);
            // Upload is disabled again when the window is destroyed.
            connect(window, &QObject::destroyed, upload, [upload] { upload->setEnabled(false); });
        }
    }
    showAtTop(sub);
    return window;
}

// The pattern windows change what the preparation lists, so it reads them again after each.
void TMainForm::connectPatternRequests(TfUploadPreparation* window) {
    // Each pattern dialog gets the preparation window as its parent.
    connect(window, &TfUploadPreparation::newPatternRequested, this, [window] {
        ComposePattern(0, window);
        window->RereadLists();
    });
    connect(window, &TfUploadPreparation::editPatternRequested, this, [window](qint64 id) {
        ComposePattern(id, window);
        window->RereadLists();
    });
    connect(window, &TfUploadPreparation::copyPatternRequested, this, [window](qint64 id) {
        CopyPattern(id, window);
        window->RereadLists();
    });
    connect(window, &TfUploadPreparation::patternGroupsRequested, this, [window](qint64 id) {
        EditPatternGroups(id, window);
        window->RereadLists();
    });
}

void TMainForm::showDateFilterPanel() {
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    // The notice shows only when the active child is a visible results window with its date filter
    // on; any other active window, or none, hides it.
    auto* results = active ? qobject_cast<TFResults*>(active->widget()) : nullptr;
    dateFilterPanel_->setVisible(results && results->isVisible() && results->DateFilterOn());
}

void TMainForm::closeEvent(QCloseEvent* event) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    LogMessage(QStringLiteral("MainFormClose"), mlApp);
    // A running test measurement is stopped first, and processEvents then lets pending events run
    // before the device is released.
    if (TestMeasuring* test = TestMeasuring::Active()) {
        test->Stop();
    }
    QCoreApplication::processEvents();
    device_.Release();
    LogMessage(QStringLiteral("Terminate application"), mlApp);
    // Each child window is closed in turn, between two log entries that carry its object name.
    for (QWidget* child : mdiArea_->subWindowList()) {
        LogMessage(child->objectName() + QStringLiteral("StartClose"), mlApp);
        child->close();
        LogMessage(child->objectName() + QStringLiteral("Closed"), mlApp);
    }
    QGuiApplication::restoreOverrideCursor();
    // The close is always accepted.
    event->accept();
}
