#pragma once

#include <QSqlDatabase>

namespace palvex {

class TMyBase;

// A transaction on a connection (PalvexDBConn unless another is given) that
// rolls back unless Commit() succeeded, so that no early return can leave half
// of a change behind. Failures to begin or commit are logged.
class DbTransaction {
public:
    explicit DbTransaction(TMyBase* connection = nullptr);
    ~DbTransaction();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;

    // Whether the transaction began.
    bool Active() const { return active_; }
    // Ends the transaction; false (and rolled back) when it could not be committed.
    bool Commit();
    // Why the transaction did not begin or commit.
    QString Error() const { return error_; }

private:
    QSqlDatabase db_;
    QString error_;
    bool active_ = false;
};

}  // namespace palvex
