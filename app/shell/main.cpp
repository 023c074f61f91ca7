/*
 * Starts the desktop program: it parses the command line, applies a settings file and a database
 * argument, installs the message-box sink and shows a splash screen. It can start a simulated
 * device, runs the settings migrations and sets up the database connection, device library,
 * connection and port enumerator. It then runs the event loop under the onboard window or under
 * the maximized main window. When the loop ends, the global connection pointer and the message
 * sink are cleared before the local objects they point to are destroyed.
 */
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QScreen>
#include <QSplashScreen>
#include <QTimer>

#include "DemoDevice.h"
#include "DeviceConnection.h"
#include "MessageBoxSink.h"
#include "PalvexApplication.h"
#include "PalvexDeviceLibrary.h"
#include "PortEnumerator.h"
#include "TMainForm.h"
#include "TMyBase.h"
#include "TfMainKavren.h"
#include "device_port.h"
#include "edition_switch.h"
#include "log_message.h"
#include "screenshot_tour.h"
#include "settings.h"
#include "settings_keys.h"
#include "startup_database.h"

namespace {

// The text rectangle leaves out the bottom 60 pixels, so the name sits above the strip where the
// splash message is drawn.
QPixmap splashPicture() {
    QPixmap picture(420, 240);
    picture.fill(QColor(0x1f, 0x4e, 0x79));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(28);
    painter.setFont(font);
    painter.drawText(picture.rect().adjusted(0, 0, 0, -60), Qt::AlignCenter,
                     QStringLiteral("PalvexPRO"));
    return picture;
}

// A save dialog lets the user type a name that does not exist yet; DontConfirmOverwrite keeps it
// from asking about replacing when an existing file is picked.
QString chooseDatabaseFile(const QString& startPath) {
    return QFileDialog::getSaveFileName(nullptr, QStringLiteral("Select or Create New"), startPath,
                                        QStringLiteral("Database files (*.sdf)"), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Started before the application object is built, so the time printed for --quit-when-shown
    // includes Qt's own start-up.
    QElapsedTimer sinceLaunch;
    sinceLaunch.start();
    PalvexApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velorantis"));
    QApplication::setApplicationName(QStringLiteral("PalvexPRO"));
    QApplication::setApplicationVersion(QStringLiteral(PALVEX_VERSION));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Start a simulated device and connect to it."));
    parser.addOption(demo);
    const QCommandLineOption demoPort(QStringLiteral("demo-port"),
                                      QStringLiteral("Serial port of a simulated device."),
                                      QStringLiteral("port"));
    parser.addOption(demoPort);
    const QCommandLineOption settingsFile(QStringLiteral("settings"),
                                          QStringLiteral("Use this INI file as settings."),
                                          QStringLiteral("file"));
    parser.addOption(settingsFile);
    const QCommandLineOption quitWhenShown(
        QStringLiteral("quit-when-shown"),
        QStringLiteral("Print the start-up time in milliseconds once the main window is shown, "
                       "then quit (for the start-up benchmark)."));
    parser.addOption(quitWhenShown);
    const QCommandLineOption screenshots(
        QStringLiteral("screenshots"),
        QStringLiteral("Open every window in turn, save a PNG of each into the folder, then quit."),
        QStringLiteral("folder"));
    parser.addOption(screenshots);
    parser.addPositionalArgument(
        QStringLiteral("database"),
        QStringLiteral("Database file (.sdf) to open instead of the last one."),
        QStringLiteral("[database]"));
    // process() handles --help and --version itself and ends the program.
    parser.process(app);
    // Applied before any setting is read or written below, including the database path written
    // from the positional argument.
    if (parser.isSet(settingsFile)) {
        palvex::useSettingsFile(parser.value(settingsFile));
    }
    // A database file handed over by the desktop (a double-click on it) becomes the one in use.
    if (const QStringList files = parser.positionalArguments(); !files.isEmpty()) {
        palvex::WriteSetting(palvex::keys::storage::SQLCompactFile,
                             QFileInfo(files.first()).absoluteFilePath());
    }
    MessageBoxSink messageBoxes;
    // The sink points at a local object; it is reset to null at the end of main, before that
    // object is destroyed.
    palvex::setMessageSink(&messageBoxes);

    QSplashScreen splash(splashPicture());
    splash.showMessage(QStringLiteral("LOADING ..."), Qt::AlignBottom | Qt::AlignHCenter,
                       Qt::white);
    splash.show();
    // Lets the splash paint before the slower start-up steps block the thread.
    app.processEvents();

    DemoDevice demoDevice;
    // --demo wins over --demo-port; the port returned by Start is set even when it reports an
    // error, which is only logged.
    if (parser.isSet(demo)) {
        QString error;
        palvex::SetDemoPort(demoDevice.Start(&error));
        if (!error.isEmpty()) {
            palvex::LogMessage(error, palvex::mlApp, palvex::mmErr);
        }
    } else if (parser.isSet(demoPort)) {
        palvex::SetDemoPort(parser.value(demoPort));
    }

    palvex::RunStartupSettingsMigrations();
    palvex::TMyBase database;
    // A global pointer to a stack object, cleared again after the event loop ends.
    palvex::PalvexDBConn = &database;
    palvex::PalvexDeviceLibrary library;
    palvex::DeviceConnection device(library);
    palvex::SerialPortEnumerator ports;

    int result = 0;
    const bool onboardEdition = palvex::OnboardEditionOn();
    // Hidden on the desktop path so it does not cover the start-up database dialog; it is shown
    // again once the main window is up.
    if (!onboardEdition) {
        splash.hide();
    }
    if (onboardEdition) {
        // The onboard window is what the user sees; the main window, never shown,
        // applies a chosen database and runs the closing steps.
        TMainForm mainForm(device, ports);
        palvex::TfMainKavren onboard(device, ports, [&mainForm](const QString& path) {
            mainForm.ApplyDatabase(path, false);
        });
        // Closing the onboard window closes the hidden main window, which runs its closing steps.
        QObject::connect(&onboard, &palvex::TfMainKavren::closed, &mainForm, &QWidget::close);
        onboard.show();
        onboard.StartUp();
        splash.finish(&onboard);
        if (parser.isSet(quitWhenShown)) {
            // On this path the program quits without printing the start-up time.
            QTimer::singleShot(0, &app, &QApplication::quit);
        }
        result = app.exec();
    } else if (palvex::OpenStartupDatabase(chooseDatabaseFile)) {
        TMainForm mainForm(device, ports);
        // The geometry serves where no window manager maximizes the window.
        mainForm.setGeometry(mainForm.screen()->availableGeometry());
        mainForm.showMaximized();
        // The splash returns over the maximized window during StartUp and leaves once StartUp is
        // done.
        splash.show();
        mainForm.StartUp();
        splash.finish(&mainForm);
        if (parser.isSet(quitWhenShown)) {
            // A zero-delay timer fires only after the event loop has started and handled the
            // pending show events, so the printed milliseconds cover the window being shown.
            QTimer::singleShot(0, &app, [&] {
                std::printf("%lld\n", static_cast<long long>(sinceLaunch.elapsed()));
                app.quit();
            });
        }
        if (parser.isSet(screenshots)) {
            // Exit code 1 when at least one picture could not be saved.
            QTimer::singleShot(0, &app, [&] {
                const int failures = palvex::RunScreenshotTour(mainForm, parser.value(screenshots));
                app.exit(failures == 0 ? 0 : 1);
            });
        }
        result = app.exec();
    }
    // The pointer, loop flag and sink are cleared before database and messageBoxes go out of
    // scope.
    palvex::PalvexDBConn = nullptr;
    palvex::setMessageLoopEnded(true);
    palvex::setMessageSink(nullptr);
    return result;
}
