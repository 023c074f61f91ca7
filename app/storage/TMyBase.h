#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <memory>

#include "TSafeObject.h"

class QSqlQuery;
class QThread;

namespace palvex {

// A QtSql connection to the database file. A connection belongs to the thread
// that made it: used from any other thread it reports an error and acts as not
// connected, so a worker thread makes a TMyBase of its own.
class TMyBase : public TSafeObject {
public:
    TMyBase();
    ~TMyBase() override;

    // Opens the file named by the setting storage.SQLCompactFile.
    bool Open();
    // Opens an existing file (a missing one is reported, never created). A
    // database newer than the program is opened read-only.
    bool OpenFile(const QString& path);
    void Close();
    void SetActive(bool active);
    bool Connected() const;
    // The connection for statements; invalid when closed or on a foreign thread.
    QSqlDatabase database() const;
    // A prepared data-changing statement, kept for the next use of the same
    // text so that repeated inserts and updates are not parsed again; null when
    // it cannot be prepared (*error says why). Values bound to it are replaced
    // at each use. Never for reading statements, whose open results would hold
    // the database.
    QSqlQuery* preparedStatement(const QString& sql, QString* error);

    QString Caption() const override { return QStringLiteral("unknown"); }

private:
    bool onOwnThread() const;
    void applyConnectionSettings(const QSqlDatabase& db);

    // The prepared statements belong to the open connection and go with it.
    void forgetStatements();

    QString connectionName_;
    QThread* thread_;
    QHash<QString, std::shared_ptr<QSqlQuery>> statements_;
};

// The connection of the persistent objects on the user-interface thread.
extern TMyBase* PalvexDBConn;

}  // namespace palvex
