#pragma once

#include <vector>

#include "TMyFieldset.h"
#include "TMyQuery.h"

namespace palvex {

// A SELECT whose rows are read in full when it opens, then walked with Next().
// Position: -2 closed, -1 open before the first row, n on row n.
class TMySelectQuery : public TMyQuery {
public:
    explicit TMySelectQuery(const QString& tableName, TMyBase* connection = nullptr);

    // "SELECT * FROM table WHERE keyName = ?" bound to id.
    bool ComposeSelectByKey(const QString& keyName, qint64 id);

    bool Open();
    bool Open(const QString& sqlText, const QVariantList& values = {});
    bool Next();
    bool Eof() const;
    bool Active() const { return position_ != -2; }
    // The count of rows, or -1 when closed.
    int RecordCount() const;
    int Position() const { return position_; }
    void Close();
    void Reset(bool clearLines) override;

    const TMyFieldset& Fields() const { return fields_; }
    TMyField Field(const QString& name) const { return fields_.Item(name); }

private:
    void clearRows();

    TMyFieldset fields_;
    std::vector<QVariantList> rows_;
    int position_ = -2;
};

}  // namespace palvex
