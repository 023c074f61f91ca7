#include <QApplication>
#include <QCommandLineParser>

#include "MessageBoxSink.h"
#include "TMainForm.h"
#include "log_message.h"
#include "settings.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velorantis"));
    QApplication::setApplicationName(QStringLiteral("PalvexPRO"));
    QApplication::setApplicationVersion(QStringLiteral(PALVEX_VERSION));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption demoPort(QStringLiteral("demo-port"),
                                      QStringLiteral("Serial port of a simulated device."),
                                      QStringLiteral("port"));
    parser.addOption(demoPort);
    const QCommandLineOption settingsFile(QStringLiteral("settings"),
                                          QStringLiteral("Use this INI file as settings."),
                                          QStringLiteral("file"));
    parser.addOption(settingsFile);
    parser.process(app);
    if (parser.isSet(settingsFile)) {
        palvex::useSettingsFile(parser.value(settingsFile));
    }
    MessageBoxSink messageBoxes;
    palvex::setMessageSink(&messageBoxes);
    palvex::RunStartupSettingsMigrations();

    TMainForm mainForm;
    mainForm.show();
    if (parser.isSet(demoPort)) {
        mainForm.showDevice(parser.value(demoPort));
    }
    const int result = app.exec();
    palvex::setMessageLoopEnded(true);
    palvex::setMessageSink(nullptr);
    return result;
}
