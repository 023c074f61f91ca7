/*
 * Builds and reads back SQLite files for storage tests. The make helpers create a database through
 * SqliteFile and run a script on it. queryRows, describeSchema and dumpContent each open their own
 * short-lived read-only QtSql connection and turn what they read into plain text that tests
 * compare.
 */
#include "storage_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include "SqliteFile.h"
#include "database_creation.h"
#include "storage_scripts.h"

namespace palvex::test {
namespace {

// A QtSql connection for one helper call, removed when the helper returns.
class ScopedConnection {
public:
    explicit ScopedConnection(const QString& path) {
        // The counter gives each connection a distinct name, so connections from successive
        // helpers never collide in QtSql's registry of named connections.
        static int counter = 0;
        name_ = QStringLiteral("fixture-%1").arg(counter++);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        // The connection is read-only, so the reading helpers cannot change the file they report
        // on. A failed open is a non-fatal expectation, so the later query also records its own
        // failure.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        EXPECT_TRUE(db.open()) << path.toStdString();
    }
    ~ScopedConnection() {
        // Passing false keeps database() from reopening the connection only to close it; the close
        // comes before removeDatabase drops the name.
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    std::vector<QStringList> rows(const QString& sql) const {
        std::vector<QStringList> result;
        QSqlQuery query(QSqlDatabase::database(name_, false));
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i) {
                // SQL NULL becomes the text NULL, so a row can be compared directly with a
                // QStringList literal.
                row << (query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
            }
            result.push_back(row);
        }
        return result;
    }

private:
    QString name_;
};

QStringList tableNames(const ScopedConnection& connection) {
    QStringList names;
    // Sorting by name keeps the output independent of creation order; SQLite's own tables of type
    // table, such as sqlite_sequence, are listed too.
    for (const QStringList& row : connection.rows(
             QStringLiteral("select name from sqlite_master where type = 'table' order by name"))) {
        names << row[0];
    }
    return names;
}

}  // namespace

void makeTemplateDatabase(const QString& path) {
    QString error;
    auto file = SqliteFile::createNew(path, &error);
    // A failed ASSERT returns only from this helper, and the calling test goes on running.
    ASSERT_TRUE(file) << error.toStdString();
    ASSERT_TRUE(file->exec(templateScript(), &error)) << error.toStdString();
}

void makeSmallFixtureDatabase(const QString& path) {
    QString error;
    ASSERT_TRUE(CreateNewDatabase(path, &error)) << error.toStdString();
    QFile fixture(QStringLiteral(PALVEX_SMALL_FIXTURE));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    execSql(path, QString::fromUtf8(fixture.readAll()));
}

void execSql(const QString& path, const QString& sql) {
    QString error;
    auto file = SqliteFile::openExisting(path, &error);
    ASSERT_TRUE(file) << error.toStdString();
    ASSERT_TRUE(file->exec(sql, &error)) << error.toStdString();
}

std::vector<QStringList> queryRows(const QString& path, const QString& sql) {
    return ScopedConnection(path).rows(sql);
}

QStringList describeSchema(const QString& path) {
    const ScopedConnection connection(path);
    static const QRegularExpression namedKey(
        QStringLiteral("CONSTRAINT\\s+(\\w+)\\s+FOREIGN\\s+KEY\\s*\\((\\w+)\\)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList lines;
    for (const QString& table : tableNames(connection)) {
        lines << QStringLiteral("table ") + table;
        for (const QStringList& column :
             connection.rows(QStringLiteral("pragma table_info(\"%1\")").arg(table))) {
            // cid, name, type, notnull, dflt_value, pk
            lines << QStringLiteral("  column %1 %2 notnull=%3 default=%4 pk=%5")
                         .arg(column[1], column[2], column[3], column[4], column[5]);
        }
        // The table name came from sqlite_master, so this query has a row, and its sql column is
        // the CREATE statement.
        const QString sql = connection.rows(
            QStringLiteral("select sql from sqlite_master where name = '%1'").arg(table))[0][0];
        QMap<QString, QString> keyNames;
        for (const auto& match : namedKey.globalMatch(sql)) {
            keyNames[match.captured(2)] = match.captured(1);
        }
        // A key with no CONSTRAINT name shows as ?. A key over several columns gives one line per
        // column.
        for (const QStringList& key :
             connection.rows(QStringLiteral("pragma foreign_key_list(\"%1\")").arg(table))) {
            // id, seq, table, from, to, ...
            lines << QStringLiteral("  foreign key %1 (%2) -> %3(%4)")
                         .arg(keyNames.value(key[3], QStringLiteral("?")), key[3], key[2], key[4]);
        }
        // sql is not null leaves out the indexes SQLite makes automatically for PRIMARY KEY and
        // UNIQUE constraints.
        for (const QStringList& index : connection.rows(
                 QStringLiteral("select name from sqlite_master where type = 'index' and "
                                "tbl_name = '%1' and sql is not null order by name")
                     .arg(table))) {
            QStringList columns;
            for (const QStringList& column :
                 connection.rows(QStringLiteral("pragma index_info(\"%1\")").arg(index[0]))) {
                columns << column[2];
            }
            lines << QStringLiteral("  index %1 (%2)")
                         .arg(index[0], columns.join(QStringLiteral(", ")));
        }
    }
    return lines;
}

QStringList dumpContent(const QString& path) {
    const ScopedConnection connection(path);
    QStringList lines;
    for (const QString& table : tableNames(connection)) {
        for (const QStringList& row :
             connection.rows(QStringLiteral("select * from \"%1\" order by 1").arg(table))) {
            lines << table + QLatin1Char('|') + row.join(QLatin1Char('|'));
        }
    }
    return lines;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace palvex::test
