/*
 * QtSql connections, each registered under a name of its own and tied to the thread that built it.
 * OpenFile closes any open file and opens an existing one through a URI. It then runs the
 * connection-settings script and switches to query_only when the stored database version is newer
 * than the program's. Data-changing statements are prepared once and kept by their text until the
 * connection is reopened, closed or destroyed. Every public use first checks the thread. A foreign
 * thread is reported and gets nothing.
 */
#include "TMyBase.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>

#include "database_version.h"
#include "log_message.h"
#include "settings.h"
#include "settings_keys.h"
#include "storage_scripts.h"

namespace palvex {

// The connection that TMyQuery uses when it is given none.
TMyBase* PalvexDBConn = nullptr;

namespace {

QString nextConnectionName() {
    static QAtomicInteger<int> counter;
    // QSqlDatabase keeps connections in a global registry by name, so each TMyBase gets a distinct
    // name: "palvex-0", "palvex-1", and so on.
    return QStringLiteral("palvex-%1").arg(counter.fetchAndAddRelaxed(1));
}

}  // namespace

TMyBase::TMyBase()
    : TSafeObject("TMyBase"),
      connectionName_(nextConnectionName()),
      thread_(QThread::currentThread()) {
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
}

TMyBase::~TMyBase() {
    // The kept statements belong to this connection, so they are dropped before it closes and its
    // name is removed.
    forgetStatements();
    QSqlDatabase::database(connectionName_, false).close();
    QSqlDatabase::removeDatabase(connectionName_);
}

bool TMyBase::onOwnThread() const {
    if (QThread::currentThread() == thread_) {
        return true;
    }
    ErrorReport(QStringLiteral("The connection belongs to another thread"),
                QStringLiteral("Connection used from a foreign thread"));
    return false;
}

bool TMyBase::Open() {
    return OpenFile(ReadSetting(keys::storage::SQLCompactFile));
}

bool TMyBase::OpenFile(const QString& path) {
    if (!onOwnThread()) {
        return false;
    }
    // Statements prepared on the old file must not outlive it.
    forgetStatements();
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    db.close();
    // mode=rw opens an existing file only: a missing file is an error, not a new database.
    QUrl uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    uri.setQuery(QStringLiteral("mode=rw"));
    db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    if (path.trimmed().isEmpty() || !db.open()) {
        ErrorReport(db.lastError().text(), QStringLiteral("Connection failed"));
        return false;
    }
    applyConnectionSettings(db);
    return Connected();
}

void TMyBase::applyConnectionSettings(const QSqlDatabase& db) {
    QSqlQuery query(db);
    // The script is split at ';'. Each piece has its "--" comments removed up to the end of the
    // line, and pieces that are then blank are skipped. A failing piece is reported, and the rest
    // still run.
    for (const QString& statement : connectionSettingsSql().split(QLatin1Char(';'))) {
        QString sql = statement;
        sql.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
        if (!sql.trimmed().isEmpty() && !query.exec(sql)) {
            ErrorReport(query.lastError().text(), QStringLiteral("Connection settings failed"));
        }
    }
    query.exec(QStringLiteral("select sisemine_vaartus from valik where liik = 'versioon'"));
    // A database with no version row gives an empty version here.
    const QString version = query.next() ? query.value(0).toString() : QString();
    if (compareDatabaseVersions(version, ProgramDatabaseVersion()) > 0) {
        // A newer program's database: it may be read, but this program never writes to it.
        LogMessage(QStringLiteral("Database version ") + version +
                       QStringLiteral(" is newer than the program's; it is opened read-only"),
                   mlApp);
        // query_only lets reads through and refuses every write on this connection.
        query.exec(QStringLiteral("PRAGMA query_only = ON"));
    }
}

void TMyBase::Close() {
    // On a foreign thread this is reported and the connection stays open.
    if (onOwnThread()) {
        forgetStatements();
        QSqlDatabase::database(connectionName_, false).close();
    }
}

void TMyBase::SetActive(bool active) {
    if (active) {
        Open();
    } else {
        Close();
    }
}

bool TMyBase::Connected() const {
    // This checks the thread quietly, without the error report that onOwnThread makes.
    return QThread::currentThread() == thread_ &&
           QSqlDatabase::database(connectionName_, false).isOpen();
}

QSqlDatabase TMyBase::database() const {
    if (!onOwnThread()) {
        return {};
    }
    return QSqlDatabase::database(connectionName_, false);
}

QSqlQuery* TMyBase::preparedStatement(const QString& sql, QString* error) {
    if (!onOwnThread()) {
        *error = QStringLiteral("The connection belongs to another thread");
        return nullptr;
    }
    // Lookup is by the exact statement text, so the same statement with different spacing is
    // prepared again.
    if (const auto found = statements_.constFind(sql); found != statements_.constEnd()) {
        return found->get();
    }
    // A program uses a few dozen different statements; texts built with varying
    // column lists must not grow the store without bound.
    constexpr qsizetype kMaxStatements = 64;
    if (statements_.size() >= kMaxStatements) {
        // Once 64 texts are stored, the 65th clears the whole store before it is added. A pointer
        // returned earlier is only good until such a clear, a reopen, Close or destruction.
        statements_.clear();
    }
    auto query = std::make_shared<QSqlQuery>(QSqlDatabase::database(connectionName_, false));
    // A statement that fails to prepare is not stored, so the next call with that text tries
    // again.
    if (!query->prepare(sql)) {
        *error = query->lastError().text();
        return nullptr;
    }
    return statements_.insert(sql, std::move(query))->get();
}

void TMyBase::forgetStatements() {
    statements_.clear();
}

}  // namespace palvex
