#pragma once

#include <QObject>

#include "object_store.h"

// The object of the object dialog: a stored one, or a new one that already
// has its key (callers learn it even when the dialog is closed unsaved).
namespace palvex {

class ObjectEditor {
public:
    // Reads the object; for 0 (or an unknown key) starts a new one: tissue 1,
    // no body region, not a favourite, a new key.
    void Open(qint64 objectId);

    const ObjectRow& Object() const { return object_; }
    qint64 Id() const { return object_.id; }
    bool IsNew() const { return isNew_; }
    bool Modified() const;

    void SetName(const QString& name) { object_.name = name; }
    // A new tissue clears the body region ("Unspecified").
    void SetTissue(qint64 tissue);
    void SetBodyRegion(qint64 region) { object_.bodyRegion = region; }
    void SetFavourite(bool favourite) { object_.favourite = favourite; }

    // Stores nothing for a blank name (false). A new object is written with its
    // 120 base profiles in one transaction.
    bool Save();

private:
    ObjectRow object_;
    ObjectRow stored_;
    bool isNew_ = true;
};

// Why an object cannot be deleted: used by a live pattern or by the entries
// of the pattern being composed. Both are counted so the message is the same.
bool ObjectInUse(qint64 objectId, bool heldByComposedPattern);

}  // namespace palvex
