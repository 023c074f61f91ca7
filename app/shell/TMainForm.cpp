#include "TMainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "DeviceConnection.h"
#include "PortEnumerator.h"
#include "PortWatcher.h"
#include "TFMyometerProperties.h"
#include "TfCalibrationPage.h"
#include "TfCommunForm.h"
#include "TfDeviceSettingsPage.h"
#include "TfLocationsPage.h"
#include "analytics_file.h"
#include "database_choice.h"
#include "device_port.h"
#include "log_message.h"
#include "ribbon_group.h"
#include "settings.h"
#include "settings_keys.h"

using namespace palvex;

namespace {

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
    createStatusBar();
    connect(&device_, &DeviceConnection::searchFinished, this, &TMainForm::onSearchFinished);
    resize(QGuiApplication::primaryScreen()->availableSize() * 3 / 4);
}

void TMainForm::createRibbon() {
    auto* ribbon = addToolBar(QStringLiteral("Palvex"));
    ribbon->setObjectName(QStringLiteral("Ribbon"));
    ribbon->setMovable(false);
    ribbon->setFloatable(false);

    settingsButton_ = new QToolButton(ribbon);
    settingsButton_->setText(QStringLiteral("Palvex"));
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
    for (const auto& [caption, page] : pages) {
        QAction* item =
            settingsMenu->addAction(caption, this, [this, page = page] { OpenSettings(page); });
        if (page == TfSettingsMenu::Calibration) {
            item->setVisible(ReadSetting(keys::uitweaks::ShowCalibrationForm) ==
                             QLatin1String("1"));
        }
    }
    createMaintenanceKeys();
    settingsMenu->addSeparator();
    auto* exit = settingsMenu->addAction(tr("Exit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("acnExit"));
    settingsButton_->setMenu(settingsMenu);
    ribbon->addWidget(settingsButton_);

    auto* selectDatabase =
        new QAction(style()->standardIcon(QStyle::SP_DriveHDIcon), tr("Select Database"), this);
    selectDatabase->setObjectName(QStringLiteral("acnSelectDatabase"));
    selectDatabase->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    selectDatabase->setToolTip(tr("Select Database (Ctrl+B)"));
    selectDatabase->setStatusTip(tr("Select Database (Ctrl+B)"));
    connect(selectDatabase, &QAction::triggered, this, &TMainForm::selectDatabase);
    addAction(selectDatabase);

    auto* userManual =
        new QAction(style()->standardIcon(QStyle::SP_DialogHelpButton), tr("User Manual"), this);
    userManual->setObjectName(QStringLiteral("acnUserManual"));
    userManual->setShortcut(QKeySequence(Qt::Key_F1));
    userManual->setToolTip(tr("User Manual (F1)"));
    userManual->setStatusTip(tr("User Manual (F1)"));
    connect(userManual, &QAction::triggered, this, &TMainForm::openUserManual);
    addAction(userManual);

    ribbon->addWidget(new RibbonGroup(tr("Upload & Download"), {createDownloadAction()}, ribbon));
    ribbon->addWidget(new RibbonGroup(tr("Databases"), {selectDatabase}, ribbon));
    ribbon->addWidget(new RibbonGroup(tr("User Manual & About"), {userManual}, ribbon));
}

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
        if (!settings_) {
            OpenSettings(TfSettingsMenu::Calibration);
        }
        settings_->CalibrationPage()->StandAdjustment();
    });
    addAction(stand);
}

QAction* TMainForm::createDownloadAction() {
    auto* action = new QAction(style()->standardIcon(QStyle::SP_ArrowDown), tr("Download"), this);
    action->setObjectName(QStringLiteral("acnDownload"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    action->setToolTip(tr("Download (Ctrl+D)"));
    action->setStatusTip(tr("Download (Ctrl+D)"));
    connect(action, &QAction::triggered, this, &TMainForm::download);
    addAction(action);
    return action;
}

void TMainForm::download() {
    if (TfCommunForm::Obtain(device_, this) == 0) {
        return;
    }
    DownloadWindow()->ShowDownload(DownloadMode::Protocol);
    showDevice(device_.Handle() != 0 || !device_.Serial().isEmpty());
}

TFMyometerProperties* TMainForm::DownloadWindow() {
    if (!downloadWindow_) {
        downloadWindow_ = new TFMyometerProperties(
            device_, [this] { return TfCommunForm::Obtain(device_, this); }, this);
        connect(downloadWindow_, &TFMyometerProperties::downloadFinished, this,
                &TMainForm::downloadFinished);
    }
    return downloadWindow_;
}

void TMainForm::createStatusBar() {
    auto* channelCaption = new QLabel(tr("Channel:"), this);
    channelPanel_ = new QLabel(this);
    connectionPanel_ = new QLabel(this);
    connectionPanel_->setObjectName(QStringLiteral("ConnectionPanel"));
    // Shown by the results window while its date filter is on.
    auto* dateFilterPanel = new QLabel(tr("Date filter is ON"), this);
    dateFilterPanel->setObjectName(QStringLiteral("DateFilterPanel"));
    dateFilterPanel->hide();
    statusBar()->addWidget(channelCaption);
    statusBar()->addWidget(channelPanel_);
    statusBar()->addWidget(connectionPanel_);
    statusBar()->addWidget(dateFilterPanel);
}

void TMainForm::StartUp() {
    QApplication::setApplicationDisplayName(QStringLiteral("PalvexPRO"));
    setWindowTitle(QStringLiteral("PalvexPRO [%1]").arg(QStringLiteral(PALVEX_VERSION)));
    LogMessage(QStringLiteral("Application started"), mlApp);
    settingsButton_->setToolTip(tr("Settings menu"));

    if (!InDemoMode()) {
        watcher_ = new PortWatcher(ports_, PortWatcher::defaultIntervalMs, this);
        connect(watcher_, &PortWatcher::arrived, this, &TMainForm::onPortArrived);
        connect(watcher_, &PortWatcher::removed, this, &TMainForm::onPortRemoved);
    }
    emit startupWindowRequested(startupWindow(ReadSetting(keys::uitweaks::OpenWindowOnStartup)));

    if (usbMode()) {
        // The search reports to onSearchFinished; the window is usable meanwhile.
        device_.StartSearch(InDemoMode() ? QStringList{ConfiguredPort()} : ports_.Ports());
    } else {
        connectionPanel_->clear();
    }
    showChannel();

    QString warning = ReadSetting(keys::uitweaks::CustomerWarning);
    warning.replace(QLatin1String("<br>"), QLatin1String("\r"));
    if (!warning.trimmed().isEmpty()) {
        LogMessage(warning.trimmed(), mlApp, mmInf);
    }
}

void TMainForm::onSearchFinished(const QString& port) {
    StoreFoundPort(port);
    showChannel();
    showDevice(device_.Handle() != 0 && !device_.Serial().isEmpty());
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

void TMainForm::onPortArrived(const QString& port) {
    if (!usbMode()) {
        return;
    }
    StoreFoundPort(port);
    showChannel();
    TfCommunForm::Obtain(device_, this);
    showDevice(device_.Handle() != 0 && !device_.Serial().isEmpty());
}

void TMainForm::onPortRemoved(const QString& port) {
    if (!usbMode() || port != ConfiguredPort()) {
        return;
    }
    showDevice(false);
    device_.Release();
}

void TMainForm::ApplyDatabase(const QString& path) {
    if (path.trimmed().isEmpty() || IsCurrentDatabase(path)) {
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    mdiArea_->closeAllSubWindows();
    // The library keeps the database path of its device object.
    device_.Release();
    if (ChooseDatabase(path)) {
        followWorkbookOfDatabase();
    }
    QGuiApplication::restoreOverrideCursor();
    emit startupWindowRequested(startupWindow(ReadSetting(keys::uitweaks::OpenWindowOnStartup)));
}

void TMainForm::followWorkbookOfDatabase() {
    // A workbook of another kind than the export's own is the user's choice and stays.
    const QString stored = ReadSetting(keys::report::AnalyticsFile).trimmed();
    if (!stored.isEmpty() && !stored.endsWith(QLatin1String(".xlsm"), Qt::CaseInsensitive)) {
        return;
    }
    const QString recorded = ReadAnalyticsFile();
    if (!recorded.isEmpty()) {
        WriteSetting(keys::report::AnalyticsFile, recorded);
    }
}

void TMainForm::selectDatabase() {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Select or Create New"), ReadSetting(keys::storage::SQLCompactFile),
        tr("Database files (*.sdf)"), nullptr, QFileDialog::DontConfirmOverwrite);
    ApplyDatabase(path);
}

void TMainForm::OpenSettings(TfSettingsMenu::Page page) {
    if (!settings_) {
        settings_ = new TfSettingsMenu(this, &device_);
        connect(settings_->LocationsPage(), &TfLocationsPage::databaseChosen, this,
                &TMainForm::ApplyDatabase);
        connect(settings_->DeviceSettingsPage(), &TfDeviceSettingsPage::portChanged, this,
                &TMainForm::showChannel);
        connect(settings_->DeviceSettingsPage(), &TfDeviceSettingsPage::fullDownloadRequested, this,
                [this] {
                    if (TfCommunForm::Obtain(device_, this) != 0) {
                        DownloadWindow()->ShowDownload(DownloadMode::Full);
                    }
                });
    }
    settings_->Open(page);
}

void TMainForm::openUserManual() {
    const QString manual = ReadSetting(keys::uitweaks::UserManual).trimmed();
    if (manual.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(manual))) {
        LogMessage(tr("The user manual \"%1\" can not be opened.").arg(manual), mlApp, mmInf);
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    LogMessage(QStringLiteral("MainFormClose"), mlApp);
    device_.Release();
    LogMessage(QStringLiteral("Terminate applicatin"), mlApp);
    for (QWidget* child : mdiArea_->subWindowList()) {
        LogMessage(child->objectName() + QStringLiteral("StartClose"), mlApp);
        child->close();
        LogMessage(child->objectName() + QStringLiteral("Closed"), mlApp);
    }
    QGuiApplication::restoreOverrideCursor();
    event->accept();
}
