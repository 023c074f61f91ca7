/*
 * Edits one object row against a copy of what is stored. Open loads an object or starts a new one
 * with a fresh key. The setters change the working row. Save writes it only when the name is
 * non-blank and something differs, then takes the written row as the stored copy.
 */
#include "ObjectEditor.h"

#include "log_message.h"
#include "new_id.h"

namespace palvex {

void ObjectEditor::Open(qint64 objectId) {
    const std::optional<ObjectRow> stored = objectId != 0 ? LoadObject(objectId) : std::nullopt;
    isNew_ = !stored.has_value();
    if (stored) {
        object_ = *stored;
    } else {
        object_ = ObjectRow{};
        object_.id = NewId();
    }
    stored_ = object_;
}

bool ObjectEditor::Modified() const {
    return isNew_ || object_.name != stored_.name || object_.tissue != stored_.tissue ||
           object_.bodyRegion != stored_.bodyRegion || object_.favourite != stored_.favourite;
}

void ObjectEditor::SetTissue(qint64 tissue) {
    if (tissue != object_.tissue) {
        object_.tissue = tissue;
        object_.bodyRegion = 0;
    }
}

bool ObjectEditor::Save() {
    object_.name = object_.name.trimmed();
    if (object_.name.isEmpty()) {
        return false;
    }
    if (!Modified()) {
        return true;
    }
    if (!StoreObject(object_, isNew_)) {
        LogMessage(QObject::tr("The object could not be saved (see the data log)."), mlData, mmErr);
        return false;
    }
    // These are updated only after a successful write, so a failed save keeps Modified true and
    // the next Save still writes as new.
    isNew_ = false;
    stored_ = object_;
    return true;
}

bool ObjectInUse(qint64 objectId, bool heldByComposedPattern) {
    return ObjectUsesInPatterns(objectId) != 0 || heldByComposedPattern;
}

}  // namespace palvex
