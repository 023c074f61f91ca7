#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "named_key.h"

// Objects (lihas), their tissues (materjaligrupp) and body regions
// (lihasgrupp), read and written with bound values only. Errors are logged
// here; callers get an empty result, 0 or false.
namespace palvex {

// An object that is measured.
struct ObjectRow {
    qint64 id = 0;           // lihas_id
    QString name;            // nimetus
    qint64 tissue = 1;       // materjaligrupp
    qint64 bodyRegion = 0;   // lihasgrupp; 0 when none (stored as NULL)
    bool favourite = false;  // lemmik
    bool initial = false;    // esialgne: came with the database
};

// One row of the objects tree: an object, a body region or "Unspecified".
struct ObjectTreeRow {
    qint64 id = 0;           // object, body region, or -1 for "Unspecified"
    qint64 parent = 0;       // 0 for a top-level row; for an object its region or -1
    bool favourite = false;  // lemmik
    QString name;            // an object with population norms ends in "[*]"
    bool initial = true;     // esialgne; true for the top-level rows
    qint64 tissue = 0;       // materjaligrupp of an object

    bool isObject() const { return parent != 0; }
};

std::optional<ObjectRow> LoadObject(qint64 id);
// Inserts the row with its 120 base profiles (every side 0..3, state 0..1,
// posture 0..2 and place 0..4) in one transaction, or updates name, tissue,
// region and favourite flag of a stored one. False when nothing was stored.
bool StoreObject(const ObjectRow& object, bool isNew);
// Marks a live object deleted now, unless it came with the database.
bool MarkObjectDeleted(qint64 id);
// Entries of patterns that are not deleted that measure the object.
int ObjectUsesInPatterns(qint64 id);

// Tissues with a key above 0, in their order (ordered by name when `byName`).
std::vector<NamedKey> Tissues(bool byName);
// The body regions of a tissue with a key above 0, in their order.
std::vector<NamedKey> BodyRegions(qint64 tissue);
// The objects tree of a tissue: live objects of the tissue (favourites only
// when asked), the tissue's body regions, and "Unspecified" last at the top.
std::vector<ObjectTreeRow> ObjectTree(qint64 tissue, bool favouritesOnly);

}  // namespace palvex
