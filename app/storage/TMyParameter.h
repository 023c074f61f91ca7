#pragma once

#include <QString>
#include <QVariant>

#include "variant_values.h"

namespace palvex {

// A named value of an update statement. The key parameter names the row; its
// value -1 means "no key yet" and is kept as NULL, which makes the save an insert.
class TMyParameter {
public:
    TMyParameter(QString name, bool isKey) : name_(std::move(name)), isKey_(isKey) {}

    const QString& Name() const { return name_; }
    const QVariant& Value() const { return value_; }
    void SetValue(const QVariant& value);
    bool IsKey() const { return isKey_; }

    bool IsNull() const { return valueIsNull(value_); }
    bool AsBoolean() const { return valueAsBoolean(value_); }
    qint64 AsInt64() const { return valueAsInt64(value_); }
    double AsFloat() const { return valueAsFloat(value_); }
    QString AsString() const { return valueAsString(value_); }
    QDateTime AsDateTime() const { return valueAsDateTime(value_); }

private:
    friend class TMyParameterSet;

    QString name_;
    QVariant value_;
    bool isKey_;
};

}  // namespace palvex
