#include <QApplication>
#include <QCommandLineParser>

#include "TMainForm.h"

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
    parser.process(app);

    TMainForm mainForm;
    mainForm.show();
    if (parser.isSet(demoPort)) {
        mainForm.showDevice(parser.value(demoPort));
    }
    return app.exec();
}
