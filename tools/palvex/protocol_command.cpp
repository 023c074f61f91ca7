/*
 * Runs `protocol new`, which makes a measuring set from subject and pattern keys and prints its
 * key. Options are read into NewProtocolOptions and checked, then the database is opened. The
 * global PalvexDBConn points at it only for as long as ProtocolBuilder works. The exit code is 0
 * on success, 1 for a bad key or failure, and 2 for usage.
 */
#include <QFileInfo>

#include "ProtocolBuilder.h"
#include "TMyBase.h"
#include "cli_output.h"
#include "commands.h"

namespace palvex::cli {
namespace {

int usage() {
    err() << "usage: palvex protocol new --db FILE --operator NAME [--place TEXT] "
             "--subject KEY... --pattern KEY..."
          << Qt::endl;
    return 2;
}

// subjects and patterns collect every repeated --subject and --pattern, in the order given.
struct NewProtocolOptions {
    QString db;
    QString operatorName;
    QString place;
    std::vector<qint64> subjects;
    std::vector<qint64> patterns;
};

// Reads a key option's value into keys; false (told) when it is no number.
bool readKey(const QString& option, const QString& value, std::vector<qint64>& keys) {
    bool ok = false;
    const qint64 key = value.toLongLong(&ok);
    // Only positive integers pass: "0", "-3" and "12a" are each rejected, which makes the command
    // exit with 1.
    if (!ok || key <= 0) {
        fail(option + QStringLiteral(": not a key: ") + value);
        return false;
    }
    keys.push_back(key);
    return true;
}

int runNew(const QStringList& arguments) {
    NewProtocolOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        // Every option takes a value, so an option left at the end without one is a usage error.
        if (i + 1 >= arguments.size()) {
            return usage();
        }
        const QString& value = arguments[++i];
        if (option == QLatin1String("--db")) {
            options.db = value;
        } else if (option == QLatin1String("--operator")) {
            // Trimmed, so a name made only of spaces counts as empty below.
            options.operatorName = value.trimmed();
        } else if (option == QLatin1String("--place")) {
            options.place = value.trimmed();
        } else if (option == QLatin1String("--subject")) {
            if (!readKey(option, value, options.subjects)) {
                return 1;
            }
        } else if (option == QLatin1String("--pattern")) {
            if (!readKey(option, value, options.patterns)) {
                return 1;
            }
        } else {
            return usage();
        }
    }
    if (options.db.isEmpty() || options.subjects.empty() || options.patterns.empty()) {
        return usage();
    }
    // The literal text "Not specified" is rejected just like an empty name.
    if (options.operatorName.isEmpty() || options.operatorName == QLatin1String("Not specified")) {
        return fail(QStringLiteral("--operator: the operator's name is needed"));
    }
    if (!QFileInfo::exists(options.db)) {
        return fail(QStringLiteral("no database file ") + options.db);
    }
    TMyBase database;
    if (!database.OpenFile(options.db)) {
        return fail(QStringLiteral("cannot open ") + options.db);
    }
    // The global must point at the open database while the builder runs. Release's destructor
    // clears it on every return below, so the global never outlives the local database.
    PalvexDBConn = &database;
    struct Release {
        ~Release() { PalvexDBConn = nullptr; }
    } release;
    // A scripted set never touches the unfinished set of the program's window.
    ProtocolBuilder builder(ProtocolBuilder::Memory::None);
    builder.SetPlace(options.place);
    builder.SetOperator(options.operatorName);
    // Evaluated left to right and stops at the first false, so the later steps are skipped. Every
    // failure gives the same message.
    if (!builder.AddSubjects(options.subjects) || !builder.AddPatterns(options.patterns) ||
        !builder.NameForUpload()) {
        return fail(QStringLiteral("the measuring set was not made"));
    }
    // Only the key goes to stdout, so a script can capture it.
    out() << builder.Key() << Qt::endl;
    return 0;
}

}  // namespace

int runProtocol(const QStringList& arguments) {
    // "new" is the only subcommand; anything else prints the usage.
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("new")) {
        return runNew(arguments.mid(1));
    }
    return usage();
}

}  // namespace palvex::cli
