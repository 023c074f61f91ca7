#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

#include "TSafeObject.h"

class QSqlQuery;

namespace palvex {

class TMyBase;

// A statement on one table of a connection (the global PalvexDBConn unless
// another is given). The statement text lives in its lines; every value it
// uses is a bound parameter ("?"), never part of the text.
class TMyQuery : public TSafeObject {
public:
    explicit TMyQuery(const QString& tableName, TMyBase* connection = nullptr,
                      const char* className = "TMyQuery");

    QString Caption() const override { return QStringLiteral("unknown"); }
    virtual void Reset(bool clearLines);

    const QString& TableName() const { return tableName_; }
    const QStringList& Lines() const { return lines_; }
    // Replaces the statement and the values bound to its "?" placeholders.
    void SetStatement(const QString& sql, const QVariantList& values = {});
    bool Connected() const;

protected:
    QString statement() const { return lines_.join(QLatin1Char('\n')); }
    QSqlDatabase database() const;
    // Prepares the statement on the connection and binds its values.
    bool prepare(QSqlQuery& query) const;
    // Binds the values to the placeholders of a prepared query, replacing earlier ones.
    void bindValues(QSqlQuery& query) const;

    TMyBase* connection_;
    QString tableName_;
    QStringList lines_;
    QVariantList values_;
};

// Table and column names are written into statements, so they must be plain identifiers.
bool isSqlIdentifier(const QString& name);

}  // namespace palvex
