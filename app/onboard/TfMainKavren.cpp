/*
 * Builds the onboard edition's main window: device status and serial at the top, rows of large
 * buttons for upload and download, test and database, and exit, database path and operator at the
 * bottom. It owns an OnboardSession whose prompts open the upload warning dialog and a download
 * window that is created on first use. StartUp opens the configured database, watches ports unless
 * in demo mode, and in USB mode starts the device search. Button clicks, search results and port
 * arrivals or removals each end by refreshing the status fields, and closing the window closes the
 * test window and emits closed.
 */
#include "TfMainKavren.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "DeviceConnection.h"
#include "PortEnumerator.h"
#include "PortWatcher.h"
#include "TFMyometerProperties.h"
#include "TFTestMeasuring.h"
#include "TMyBase.h"
#include "TfPerson.h"
#include "TfUploadWarning.h"
#include "database_choice.h"
#include "device_port.h"
#include "edition_switch.h"
#include "log_message.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

// USB mode only when the setting is exactly "USB"; any other value counts as not USB.
bool usbMode() {
    return ReadSetting(keys::meter::BluetoothOrUSB) == QLatin1String("USB");
}

bool databaseOpen() {
    return PalvexDBConn && PalvexDBConn->Connected();
}

// The read-only display fields take no focus and use a font 4 points larger than the default.
QLineEdit* statusField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    QFont font = field->font();
    font.setPointSize(font.pointSize() + 4);
    field->setFont(font);
    field->setMinimumHeight(40);
    return field;
}

// The object name lets each button be found by name; the font is bold and 6 points larger.
QPushButton* bigButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(280, 110);
    QFont font = button->font();
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    button->setFont(font);
    return button;
}

// The buttons sit left in a captioned box, with a stretch after them.
QGroupBox* row(const QString& caption, std::initializer_list<QWidget*> buttons, QWidget* parent) {
    auto* group = new QGroupBox(caption, parent);
    auto* layout = new QHBoxLayout(group);
    for (QWidget* button : buttons) {
        layout->addWidget(button);
    }
    layout->addStretch();
    return group;
}

// An empty background clears the style sheet back to the default look.
void colour(QLineEdit* field, const QString& background) {
    field->setStyleSheet(background.isEmpty()
                             ? QString()
                             : QStringLiteral("QLineEdit { background: %1; }").arg(background));
}

}  // namespace

// The two prompts capture this and run only when the session calls them from Upload or
// DownloadResults.
TfMainKavren::TfMainKavren(DeviceConnection& device, const PortEnumerator& ports,
                           DatabaseApplier apply, QWidget* parent)
    : QWidget(parent),
      device_(device),
      ports_(ports),
      apply_(std::move(apply)),
      session_(device, {[this] {
                            // True only when the user picks Download in the onboard layout of the
                            // upload warning.
                            return TfUploadWarning::Ask(TfUploadWarning::Layout::Onboard, this) ==
                                   TfUploadWarning::Choice::Download;
                        },
                        [this] {
                            // Maps the download window's result onto the session's enum;
                            // Cancelled, and any value not listed, end as Cancelled.
                            switch (DownloadWindow()->ShowDownload(DownloadMode::Protocol)) {
                                case TFMyometerProperties::Downloaded:
                                    return OnboardDownload::Downloaded;
                                case TFMyometerProperties::Incomplete:
                                    return OnboardDownload::Incomplete;
                                case TFMyometerProperties::Cancelled:
                                    break;
                            }
                            return OnboardDownload::Cancelled;
                        }}),
      status_(statusField(this)),
      serial_(statusField(this)),
      database_(statusField(this)),
      operator_(statusField(this)),
      upload_(bigButton(tr("Upload Measurement Set"), "btnUpload", this)),
      download_(bigButton(tr("Download Results"), "btnDownload", this)),
      test_(bigButton(tr("Start"), "btnTestStart", this)),
      connect_(bigButton(tr("Connect"), "btnConnect", this)),
      exit_(bigButton(tr("Exit"), "btnExit", this)),
      editionSwitch_(new QAction(tr("Switch edition"), this)) {
    setObjectName(QStringLiteral("fMainKavren"));
    setWindowTitle(QStringLiteral("PalvexOrb Onboard SW V%1").arg(QStringLiteral(PALVEX_VERSION)));
    // Height is fixed at 745, while the width may range from 1172 to 1400.
    setFixedHeight(745);
    setMinimumWidth(1172);
    setMaximumWidth(1400);
    status_->setAlignment(Qt::AlignCenter);
    serial_->setAlignment(Qt::AlignCenter);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(tr("Device Status"), this), 0, 0);
    top->addWidget(status_, 1, 0);
    top->addWidget(new QLabel(tr("Connected Device SN"), this), 0, 1);
    top->addWidget(serial_, 1, 1);

    auto* bottom = new QGridLayout;
    // Exit spans both rows of the bottom grid, beside the database and operator fields.
    bottom->addWidget(exit_, 0, 0, 2, 1);
    bottom->addWidget(new QLabel(tr("Connected to Dbase"), this), 0, 1);
    bottom->addWidget(database_, 1, 1);
    bottom->addWidget(new QLabel(tr("Operator"), this), 0, 2);
    bottom->addWidget(operator_, 1, 2);
    bottom->setColumnStretch(1, 3);
    bottom->setColumnStretch(2, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(row(tr("Device"), {upload_, download_}, this));
    layout->addWidget(row(tr("Test"), {test_}, this));
    layout->addWidget(row(tr("Database"), {connect_}, this));
    layout->addStretch();
    layout->addLayout(bottom);

    operator_->setText(tr("Not Specified"));
    database_->setText(tr("Not Available"));
    exit_->setDefault(true);
    exit_->setFocus();

    editionSwitch_->setObjectName(QStringLiteral("acnEditionSwitch"));
    // The action is added to the window so its Ctrl+Shift+Alt+F1 shortcut works here; the window
    // closes only when the switch succeeds.
    editionSwitch_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_F1));
    addAction(editionSwitch_);
    connect(editionSwitch_, &QAction::triggered, this, [this] {
        if (SwitchEdition(EditionWindow::Onboard)) {
            close();
        }
    });

    connect(upload_, &QPushButton::clicked, this, [this] {
        session_.Upload();
        // Upload may reload the current set, so the operator is shown again; the device status is
        // refreshed whatever the outcome.
        operator_->setText(session_.OperatorText());
        RefreshDeviceStatus();
    });
    connect(download_, &QPushButton::clicked, this, [this] {
        session_.DownloadResults();
        RefreshDeviceStatus();
    });
    connect(test_, &QPushButton::clicked, this, &TfMainKavren::runTest);
    connect(connect_, &QPushButton::clicked, this, &TfMainKavren::chooseDatabase);
    connect(exit_, &QPushButton::clicked, this, &QWidget::close);
    connect(&device_, &DeviceConnection::searchFinished, this, &TfMainKavren::onSearchFinished);
    RefreshDeviceStatus();
    resize(1172, 745);
    // Centring comes after resize, so rect() already has the final size.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void TfMainKavren::StartUp() {
    operator_->setText(tr("Not Specified"));
    QApplication::setApplicationDisplayName(QStringLiteral("PalvexOrb Onboard SW"));
    const QString path = ReadSetting(keys::storage::SQLCompactFile);
    if (QFileInfo(path).isFile()) {
        // A database already open on the same path is kept; otherwise the configured file is
        // opened.
        if (!databaseOpen() || !IsCurrentDatabase(path)) {
            OpenProgramDatabase(path);
        }
        ShowDatabase();
        LogMessage(QStringLiteral("Application started"), mlApp);
    } else {
        database_->setText(tr("Not Available"));
        LogMessage(OnboardSession::MissingDatabaseText(), mlApp, mmInf);
    }

    // Ports are watched only outside demo mode. In demo mode, a USB search tries only the
    // configured port.
    if (!InDemoMode()) {
        watcher_ = new PortWatcher(ports_, PortWatcher::defaultIntervalMs, this);
        connect(watcher_, &PortWatcher::arrived, this, &TfMainKavren::onPortArrived);
        connect(watcher_, &PortWatcher::removed, this, &TfMainKavren::onPortRemoved);
    }
    if (usbMode()) {
        device_.StartSearch(InDemoMode() ? QStringList{ConfiguredPort()} : ports_.Ports());
    }
    RefreshDeviceStatus();
}

void TfMainKavren::ShowDatabase() {
    // Shows the configured path only while the connection is open. The cursor moves to the end so
    // the tail of a long path stays visible.
    database_->setText(databaseOpen() ? ReadSetting(keys::storage::SQLCompactFile)
                                      : tr("Not Available"));
    session_.LoadCurrentSet();
    database_->setCursorPosition(static_cast<int>(database_->text().size()));
    operator_->setText(session_.OperatorText());
}

void TfMainKavren::RefreshDeviceStatus() {
    const QString serial = device_.Handle() != 0 ? device_.ReadSerial() : QString();
    // The device counts as known only when it has a handle and returns a non-empty serial. The
    // status field gets a different colour in each state, and the serial field keeps the default
    // style when known.
    const bool known = device_.Handle() != 0 && !serial.isEmpty();
    status_->setText(known ? tr("Nominal") : tr("Not Connected"));
    colour(status_, known ? QStringLiteral("lime") : QStringLiteral("rgb(255,165,0)"));
    serial_->setText(known ? serial : tr("Not Available"));
    colour(serial_, known ? QString() : QStringLiteral("rgb(0,255,255)"));
}

QString TfMainKavren::DeviceStatusText() const {
    return status_->text();
}

QString TfMainKavren::SerialText() const {
    return serial_->text();
}

QString TfMainKavren::DatabaseText() const {
    return database_->text();
}

QString TfMainKavren::OperatorText() const {
    return operator_->text();
}

TFMyometerProperties* TfMainKavren::DownloadWindow() {
    // Created once with the onboard layout and reused. New subjects found during a download are
    // named through the person editor.
    if (!downloadWindow_) {
        downloadWindow_ = new TFMyometerProperties(
            device_, [this] { return device_.ObtainSilently(); }, this);
        downloadWindow_->SetOnboardLayout(true);
        downloadWindow_->Controller().SetSubjectNamer([this](qint64 subject, const SubjectName&) {
            return TfPerson::Edit(tr("Please enter info for the new subject. "), subject, this);
        });
    }
    return downloadWindow_;
}

TFTestMeasuring* TfMainKavren::TestWindow() {
    if (!testWindow_) {
        // Created once and reused, so the same test window and its test controller serve every
        // run.
        testWindow_ = new TFTestMeasuring(device_, this);
    }
    return testWindow_;
}

void TfMainKavren::runTest() {
    // The session's checks run first, and the status is refreshed whether or not the window
    // opened.
    if (session_.ReadyDevice() != 0) {
        TestWindow()->Execute();
    }
    RefreshDeviceStatus();
}

void TfMainKavren::chooseDatabase() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // A save dialog without overwrite confirmation lets the user pick an existing file or type a
    // new name.
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Select or Create New"), ReadSetting(keys::storage::SQLCompactFile),
        tr("Database files (*.sdf)"), nullptr, QFileDialog::DontConfirmOverwrite);
    QGuiApplication::restoreOverrideCursor();
    if (!path.isEmpty()) {
        ConnectDatabase(path);
    }
}

void TfMainKavren::ConnectDatabase(const QString& path) {
    // apply_ does the opening. A failure is logged as an error, and ShowDatabase still runs,
    // showing "Not Available".
    apply_(path);
    if (!databaseOpen()) {
        LogMessage(tr("Database could not be opened") + QStringLiteral(" : ") + path, mlApp, mmErr);
    }
    ShowDatabase();
    RefreshDeviceStatus();
}

void TfMainKavren::onSearchFinished(const QString& port) {
    // The found port is stored before the status is refreshed.
    StoreFoundPort(port);
    RefreshDeviceStatus();
}

void TfMainKavren::onPortArrived(const QString& port) {
    // Port arrivals and removals are ignored outside USB mode.
    if (!usbMode()) {
        return;
    }
    device_.ObtainSilently();
    RefreshDeviceStatus();
    StoreFoundPort(port);
}

void TfMainKavren::onPortRemoved(const QString&) {
    if (!usbMode()) {
        return;
    }
    // Any port removal releases the device, whichever port went away.
    device_.Release();
    RefreshDeviceStatus();
}

void TfMainKavren::closeEvent(QCloseEvent* event) {
    if (testWindow_) {
        // Closing the test window stops a running test through its own closeEvent before this
        // window emits closed.
        testWindow_->close();
    }
    event->accept();
    emit closed();
}

}  // namespace palvex
