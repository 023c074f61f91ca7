#pragma once

#include <QString>
#include <QVariant>

#include "variant_values.h"

namespace palvex {

class TMyFieldset;

// One column of the current row of a select query; a field that names no
// column reads as NULL.
class TMyField {
public:
    TMyField(const TMyFieldset* fields, int index) : fields_(fields), index_(index) {}

    int Index() const { return index_; }
    QString Name() const;
    QVariant Value() const;

    bool IsNull() const { return valueIsNull(Value()); }
    bool AsBoolean() const { return valueAsBoolean(Value()); }
    qint64 AsInt64() const { return valueAsInt64(Value()); }
    double AsFloat() const { return valueAsFloat(Value()); }
    QString AsString() const { return valueAsString(Value()); }
    QDateTime AsDateTime() const { return valueAsDateTime(Value()); }

private:
    const TMyFieldset* fields_;
    int index_;
};

}  // namespace palvex
