#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// Patterns (pattern), their entries (profiil_patternis), base profiles
// (profiil) and pattern groups (patternidegrupp, pattern_grupis), read and
// written with bound values only. Errors are logged here; callers get an empty
// result, 0 or false.
namespace palvex {

// A pattern: the measuring plan uploaded to the device.
struct PatternRow {
    qint64 id = 0;               // pattern_id
    QString name;                // nimetus
    QVariant derived;            // tuletatud (NULL or a whole number)
    QString description;         // kirjeldus
    bool changeable = true;      // saab_muuta
    int tapQuantity = 0;         // kordsus: 0 means triple scan
    int delayCode = 0;           // viide
    QDateTime deletedAt;         // kustutatud; invalid while live
    int excessiveNoise = 0;      // wrnexcessivenoise: detection threshold, 0 off
    int plasticDeformation = 0;  // wrnplasticdef
    int probeJump = 0;           // wrnprobejump
    int protocolUses = 0;        // arv: pattern_protokollis rows using the pattern

    bool operator==(const PatternRow&) const = default;
};

// One entry of a pattern with the texts shown for it.
struct PatternEntry {
    qint64 id = 0;                  // profiil_patternis_id
    qint64 profile = 0;             // profiil: the base profile
    int position = 0;               // indeks, 1..n
    bool withGraph = false;         // graafikuga: store the oscillation graph
    int tapTime = 0;                // taptime, tenths of a millisecond
    int delay = 0;                  // delay, ms
    int interval = 0;               // interval, ms
    bool showFrequency = false;     // showfrequency
    bool showDecrement = false;     // showdecrement
    bool showStiffness = false;     // showstiffness
    bool showCreepability = false;  // showcreepability
    bool showRelaxation = false;    // showrelaxation
    qint64 objectId = 0;            // lihas_id of the base profile
    QString objectName;             // lihas.nimetus
    QString tissue;                 // materjaligrupp.nimetus
    QString postureWord;            // valik words of the base profile's codes
    QString sideWord;
    QString locationWord;
    QString stateWord;

    bool operator==(const PatternEntry&) const = default;
};

// A pattern group, or a pattern's membership of one (id = pattern_grupis_id).
struct PatternGroupRow {
    qint64 id = 0;
    qint64 group = 0;  // patternidegrupp_id
    QString name;      // patternidegrupp.nimetus
};

std::optional<PatternRow> LoadPattern(qint64 id);
// The pattern's entries in indeks order.
std::vector<PatternEntry> LoadPatternEntries(qint64 patternId);
// Writes the pattern row (inserted when `insert`, else updated by pattern_id)
// and makes its stored entries exactly `entries`, in one transaction.
bool StorePattern(const PatternRow& pattern, bool insert, const std::vector<PatternEntry>& entries);
// The live pattern with the most entries (the newest of equals); 0 when none.
qint64 FullestLivePattern();
// Patterns that are not deleted with exactly this name.
int CountLivePatternsNamed(const QString& name);

// The base profile of an object in one side, state, posture and place; 0 when none.
qint64 FindBaseProfile(qint64 objectId, int side, int state, int posture, int place);
// Inserts that base profile under a new key and returns it (0 on failure).
qint64 InsertBaseProfile(qint64 objectId, int side, int state, int posture, int place);

// The groups of a pattern (id = the membership's key) and the others (id = the group's key).
std::vector<PatternGroupRow> GroupsOfPattern(qint64 patternId);
std::vector<PatternGroupRow> GroupsAvailableToPattern(qint64 patternId);
bool AddPatternToGroup(qint64 patternId, qint64 groupId);
bool RemovePatternGroupMembership(qint64 membershipId);
// A new pattern group; returns its key, 0 on failure.
qint64 InsertPatternGroup(const QString& name);
bool RenamePatternGroup(qint64 groupId, const QString& name);
// Deletes the group's memberships and the group, together or not at all.
bool DeletePatternGroup(qint64 groupId);

}  // namespace palvex
