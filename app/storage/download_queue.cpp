#include "download_queue.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace palvex {

std::optional<std::vector<qint64>> ReadDownloadQueue(const QString& databasePath, QString* error) {
    const QString name = QStringLiteral("download_queue_%1")
                             .arg(reinterpret_cast<quintptr>(QThread::currentThread()));
    std::optional<std::vector<qint64>> uids;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databasePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        QSqlQuery query(db);
        if (db.open() &&
            query.exec(QStringLiteral(
                "select uid from download_queue where uid is not null order by seq"))) {
            uids.emplace();
            while (query.next()) {
                uids->push_back(query.value(0).toLongLong());
            }
        } else if (error) {
            *error = db.isOpen() ? query.lastError().text() : db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return uids;
}

}  // namespace palvex
