/*
 * Implements `palvex db`, which creates, upgrades or checks a database file and turns each outcome
 * into output and an exit code.
 */
#include "cli_output.h"
#include "commands.h"
#include "database_check.h"
#include "database_creation.h"
#include "database_upgrade.h"

namespace palvex::cli {

int runDb(const QStringList& arguments) {
    // Exactly a subcommand and a path are accepted.
    if (arguments.size() != 2) {
        err() << "usage: palvex db create|upgrade|check FILE" << Qt::endl;
        return 2;
    }
    const QString& command = arguments[0];
    const QString& path = arguments[1];
    if (command == QLatin1String("create")) {
        QString error;
        return CreateNewDatabase(path, &error) ? 0 : fail(error);
    }
    if (command == QLatin1String("upgrade")) {
        switch (UpgradeDatabase(path)) {
            // An up-to-date database and an upgraded one both exit with 0.
            case UpgradeOutcome::UpToDate:
                out() << "up to date" << Qt::endl;
                return 0;
            case UpgradeOutcome::Upgraded:
                out() << "upgraded" << Qt::endl;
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
        // Lines are ended with '\n' without flushing; the explicit flush after the loop sends them
        // all at once.
        out() << "version " << report.version << "\nintegrity " << report.integrity << '\n';
        for (const auto& [table, count] : report.rowCounts) {
            out() << table << ' ' << count << '\n';
        }
        out().flush();
        // The report is printed in full, but any integrity result other than "ok" still exits with
        // 1 so scripts can detect it.
        return report.integrity == QLatin1String("ok") ? 0 : 1;
    }
    err() << "palvex: unknown db command: " << command << Qt::endl;
    return 2;
}

}  // namespace palvex::cli
