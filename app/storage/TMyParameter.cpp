/*
 * A key parameter given -1 is stored as NULL, so the save becomes an insert.
 */
#include "TMyParameter.h"

namespace palvex {

void TMyParameter::SetValue(const QVariant& value) {
    const bool noKey = isKey_ && !value.isNull() && value.toLongLong() == -1;
    value_ = noKey ? QVariant() : value;
}

}  // namespace palvex
