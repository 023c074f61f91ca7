#pragma once

#include <QSqlDatabase>
#include <QString>

#include "TSafeObject.h"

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

    QString Caption() const override { return QStringLiteral("unknown"); }

private:
    bool onOwnThread() const;
    void applyConnectionSettings(const QSqlDatabase& db);

    QString connectionName_;
    QThread* thread_;
};

// The connection of the persistent objects on the user-interface thread.
extern TMyBase* PalvexDBConn;

}  // namespace palvex
