/*
 * A field reads its name and value from its fieldset by column index.
 */
#include "TMyField.h"

#include "TMyFieldset.h"

namespace palvex {

QString TMyField::Name() const {
    return fields_->name(index_);
}

QVariant TMyField::Value() const {
    return fields_->value(index_);
}

}  // namespace palvex
