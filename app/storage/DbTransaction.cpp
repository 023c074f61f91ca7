/*
 * The constructor begins a transaction on a TMyBase connection, Commit() ends it, and the
 * destructor rolls back whatever is still active.
 */
#include "DbTransaction.h"

#include <QSqlError>

#include "TMyBase.h"
#include "log_message.h"

namespace palvex {

DbTransaction::DbTransaction(TMyBase* connection) {
    TMyBase* base = connection ? connection : PalvexDBConn;
    if (!base || !base->Connected()) {
        error_ = QStringLiteral("no database connection");
        return;
    }
    db_ = base->database();
    active_ = db_.transaction();
    if (!active_) {
        error_ = db_.lastError().text();
        LogMessage(QStringLiteral("Transaction could not begin: ") + error_, mlData);
    }
}

DbTransaction::~DbTransaction() {
    if (active_) {
        db_.rollback();
    }
}

bool DbTransaction::Commit() {
    if (!active_) {
        return false;
    }
    // Cleared before committing so the destructor never rolls back a second time; on a failed
    // commit the explicit rollback below ends the transaction.
    active_ = false;
    if (db_.commit()) {
        return true;
    }
    error_ = db_.lastError().text();
    LogMessage(QStringLiteral("Transaction could not be committed: ") + error_, mlData);
    db_.rollback();
    return false;
}

}  // namespace palvex
