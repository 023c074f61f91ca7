#pragma once

#include <QStringList>
#include <QVariantList>

#include "TMyField.h"

namespace palvex {

// The columns of a select query and the values of its current row.
class TMyFieldset {
public:
    int Count() const { return static_cast<int>(names_.size()); }
    TMyField Item(int index) const { return TMyField(this, index); }
    // The column of that exact name; a missing name gives a field that reads NULL.
    TMyField Item(const QString& name) const {
        return TMyField(this, static_cast<int>(names_.indexOf(name)));
    }

    QString name(int index) const { return names_.value(index); }
    QVariant value(int index) const { return row_ ? row_->value(index) : QVariant(); }

private:
    friend class TMySelectQuery;

    QStringList names_;
    const QVariantList* row_ = nullptr;
};

}  // namespace palvex
