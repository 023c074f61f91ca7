// palvex-db: the program's database and settings services without its windows.
//   palvex-db [--settings FILE] db create|upgrade|check FILE
//   palvex-db [--settings FILE] settings get KEY | settings set KEY VALUE
//   palvex-db bench FOLDER [ROWS]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

#include "MessageSink.h"
#include "database_check.h"
#include "database_creation.h"
#include "database_upgrade.h"
#include "insert_bench.h"
#include "settings.h"

namespace {

using namespace palvex;

// Command results are written to standard output and failures to standard error.
QTextStream out(stdout);
QTextStream err(stderr);

// Messages meant for boxes go to the error stream.
class StderrSink : public MessageSink {
public:
    // The message type is ignored; every text is written on its own line.
    void showMessage(TMyMsgType, const QString& text) override { err << text << Qt::endl; }
};

// Every failure is printed with the program's prefix and returns exit code 1, so a command can end
// with return fail(...).
int fail(const QString& message) {
    err << "palvex-db: " << message << Qt::endl;
    return 1;
}

int databaseCommand(const QString& command, const QString& path) {
    if (command == QLatin1String("create")) {
        QString error;
        // Exits with 0 when the database is created; otherwise the creation error is printed.
        return CreateNewDatabase(path, &error) ? 0 : fail(error);
    }
    if (command == QLatin1String("upgrade")) {
        // Each outcome maps to one result: "up to date" and "upgraded" exit with 0, while a
        // refused or failed upgrade prints an error and exits with 1.
        switch (UpgradeDatabase(path)) {
            case UpgradeOutcome::UpToDate:
                out << "up to date" << Qt::endl;
                return 0;
            case UpgradeOutcome::Upgraded:
                out << "upgraded" << Qt::endl;
                return 0;
            case UpgradeOutcome::Refused:
                return fail(QStringLiteral("unknown database version, not changed"));
            case UpgradeOutcome::Failed:
                return fail(QStringLiteral("upgrade failed, backup restored"));
        }
    }
    if (command == QLatin1String("check")) {
        const DatabaseReport report = CheckDatabase(path);
        if (!report.opened) {
            return fail(report.error);
        }
        // Prints the version, the integrity verdict, and then one "table count" line per table.
        out << "version " << report.version << "\nintegrity " << report.integrity << '\n';
        for (const auto& [table, count] : report.rowCounts) {
            out << table << ' ' << count << '\n';
        }
        out.flush();
        // The exit code follows only SQLite's verdict "ok". An empty verdict from a failed check
        // also gives 1.
        return report.integrity == QLatin1String("ok") ? 0 : 1;
    }
    return fail(QStringLiteral("unknown db command: ") + command);
}

int settingsCommand(const QStringList& arguments) {
    // The argument counts must match exactly: "get KEY" takes two arguments and "set KEY VALUE"
    // takes three.
    if (arguments.size() == 2 && arguments[0] == QLatin1String("get")) {
        out << ReadSetting(arguments[1]) << Qt::endl;
        return 0;
    }
    if (arguments.size() == 3 && arguments[0] == QLatin1String("set")) {
        return WriteSetting(arguments[1], arguments[2]) ? 0 : fail(QStringLiteral("not written"));
    }
    return fail(QStringLiteral("usage: settings get KEY | settings set KEY VALUE"));
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velorantis"));
    QCoreApplication::setApplicationName(QStringLiteral("PalvexPRO"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Database and settings services of PalvexPro:\n"
                       "  db create FILE | db upgrade FILE | db check FILE\n"
                       "  settings get KEY | settings set KEY VALUE\n"
                       "  bench FOLDER [ROWS]"));
    parser.addHelpOption();
    const QCommandLineOption settingsOption(QStringLiteral("settings"),
                                            QStringLiteral("Use this INI file as settings."),
                                            QStringLiteral("file"));
    parser.addOption(settingsOption);
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("db, settings or bench"));
    // process handles --help itself and ends the program on invalid options.
    parser.process(app);
    // The settings file is applied before any command runs, so "settings get/set" uses the given
    // INI file.
    if (parser.isSet(settingsOption)) {
        useSettingsFile(parser.value(settingsOption));
    }
    StderrSink sink;
    // The sink is installed before any command runs, so the services' message texts reach standard
    // error. It lives on main's stack until the program returns.
    setMessageSink(&sink);

    const QStringList arguments = parser.positionalArguments();
    const QString group = arguments.value(0);
    // "db" needs exactly a command and a file; any other count falls through to the help text.
    if (group == QLatin1String("db") && arguments.size() == 3) {
        return databaseCommand(arguments[1], arguments[2]);
    }
    if (group == QLatin1String("settings")) {
        // settingsCommand checks its own argument count, so a wrong form prints its usage and
        // exits with 1 rather than showing help.
        return settingsCommand(arguments.mid(1));
    }
    if (group == QLatin1String("bench") && arguments.size() >= 2) {
        // ROWS defaults to 10000. A non-number (toInt gives 0) or a non-positive count also falls
        // back to 10000; for example, "bench /tmp abc" runs 10000 rows.
        const int rows = arguments.size() > 2 ? arguments[2].toInt() : 10000;
        return runInsertBench(arguments[1], rows > 0 ? rows : 10000, out) ? 0 : 1;
    }
    // showHelp prints the help and ends the process with exit code 2.
    parser.showHelp(2);
}
