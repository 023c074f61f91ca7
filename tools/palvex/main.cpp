// palvex: the program's own jobs without its windows.
//   palvex [--settings FILE] COMMAND ARGUMENTS...
// Global options come before the command; everything after the command's name
// belongs to the command.
#include <QGuiApplication>

#include "cli_output.h"
#include "commands.h"
#include "settings.h"

namespace {

using namespace palvex::cli;

void printHelp(QTextStream& stream) {
    stream << "Usage: palvex [--settings FILE] COMMAND ...\n"
              "The jobs of PalvexPro without its windows. Commands:\n";
    for (const Command& command : Commands()) {
        stream << "  " << command.usage << '\n';
    }
    stream << "Options:\n"
              "  --settings FILE   use this INI file as the settings store\n"
              "  -h, --help        show this text\n";
    stream.flush();
}

}  // namespace

int main(int argc, char* argv[]) {
    // Reports are painted with fonts, which need a GUI application; the tool
    // never shows a window, so it runs on the offscreen platform unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velorantis"));
    QCoreApplication::setApplicationName(QStringLiteral("PalvexPRO"));

    QStringList arguments = QCoreApplication::arguments().mid(1);
    while (!arguments.isEmpty() && arguments.first().startsWith(QLatin1Char('-'))) {
        const QString option = arguments.takeFirst();
        if (option == QLatin1String("-h") || option == QLatin1String("--help")) {
            printHelp(out());
            return 0;
        }
        if (option == QLatin1String("--settings") && !arguments.isEmpty()) {
            palvex::useSettingsFile(arguments.takeFirst());
            continue;
        }
        err() << "palvex: unknown option " << option << Qt::endl;
        printHelp(err());
        return 2;
    }
    if (arguments.isEmpty()) {
        printHelp(err());
        return 2;
    }
    StderrSink sink;
    palvex::setMessageSink(&sink);
    const QString name = arguments.takeFirst();
    for (const Command& command : Commands()) {
        if (name == QLatin1String(command.name)) {
            const int code = command.run(arguments);
            palvex::setMessageSink(nullptr);
            return code;
        }
    }
    err() << "palvex: unknown command " << name << Qt::endl;
    printHelp(err());
    return 2;
}
