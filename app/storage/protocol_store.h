#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

#include "named_key.h"

// The rows of measuring sets (protocols) under preparation: the protocol row,
// its subjects and patterns, and the lists the preparation picks them from.
// Every value is bound; errors are logged here and callers get an empty
// result or false.
namespace palvex {

// A subject as the preparation lists it: from the source list (entryId 0) or
// from the protocol (entryId and position set).
struct ProtocolSubjectRow {
    qint64 personId = 0;      // patsient_id
    qint64 propertiesId = 0;  // patsiendiomadused_id: the newest, or the protocol's snapshot
    QString firstName;        // eesnimi
    QString surname;          // perenimi
    QString genderText;       // sugu as its word
    QString personalId;       // isikukood
    QDate birthDate;          // synniaeg; invalid when not given
    double weight = 0;        // kaal
    double height = 0;        // pikkus
    QString description;      // kirjeldus
    QString profession;       // profesioon
    QString dominantSide;     // dominantside as its word
    int customPosition = 0;   // patsient.indeks, or patsient_grupis.indeks within a group
    qint64 membershipId = 0;  // patsient_grupis_id when listed within a group
    qint64 entryId = 0;       // patsient_protokollis_id
    int position = 0;         // patsient_protokollis.indeks

    QString FullName() const { return (firstName + QLatin1Char(' ') + surname).trimmed(); }
};

// A pattern as the preparation lists it.
struct ProtocolPatternRow {
    qint64 patternId = 0;    // pattern_id
    QString name;            // nimetus
    int multiplicity = 0;    // kordsus: 0 triple scan, otherwise multiscan
    bool changeable = true;  // saab_muuta = 1
    bool usedInProtocol = false;
    QDateTime created;        // loodud
    int customPosition = 0;   // pattern.indeks, or pattern_grupis.indeks within a group
    qint64 membershipId = 0;  // pattern_grupis_id when listed within a group
    qint64 entryId = 0;       // pattern_protokollis_id
    int position = 0;         // pattern_protokollis.indeks
};

// One position of a pattern, with its words and tap settings as stored.
struct PatternProfileRow {
    QString object;       // lihas.nimetus
    QString description;  // lihas.kirjeldus
    QString side, state, posture, location;
    bool withGraph = false;  // graafikuga
    int tapTime = 0;         // tenths of a millisecond
    int delay = 0;           // ms
    int interval = 0;        // ms
};

// The protocol row (protokoll).
struct ProtocolHeader {
    qint64 id = 0;
    QDateTime created;  // loodud
    QString place;      // koht
    QString operatorName;
    QString name;        // nimetus
    QDateTime uploaded;  // yles; invalid while not uploaded
};

// Which child list of a protocol.
enum class ProtocolList { Subjects, Patterns };

// One child row of a protocol: its key (0 for a row still to insert) and what
// it refers to (the subject's properties snapshot, or the pattern).
struct ProtocolEntry {
    qint64 entryId = 0;
    qint64 reference = 0;
};

// The five screen-parameter flags of a pattern's positions.
struct ShowFlags {
    bool frequency = true, decrement = true, stiffness = true, creepability = false,
         relaxation = false;
};

// Live subjects with properties that are not in the protocol, of one group (0: all),
// with their newest properties, by custom position then name.
std::vector<ProtocolSubjectRow> SubjectsOutsideProtocol(qint64 protocol, qint64 group);
// The protocol's subjects with the snapshots it refers to, by position.
std::vector<ProtocolSubjectRow> SubjectsOfProtocol(qint64 protocol);
// Live patterns not in the protocol, of one group (0: all), by custom position then name.
std::vector<ProtocolPatternRow> PatternsOutsideProtocol(qint64 protocol, qint64 group);
std::vector<ProtocolPatternRow> PatternsOfProtocol(qint64 protocol);
// A live (not deleted) pattern.
std::optional<ProtocolPatternRow> LoadLivePattern(qint64 patternId);

std::vector<NamedKey> SubjectGroups();
std::vector<NamedKey> PatternGroups();
QStringList PatternGroupNames(qint64 patternId);
std::vector<PatternProfileRow> ProfilesOfPattern(qint64 patternId);
// Every distinct non-empty trimmed address / operator of downloaded protocols, ascending.
QStringList ProtocolPlaces();
QStringList ProtocolOperators();

std::optional<ProtocolHeader> LoadProtocolHeader(qint64 id);
// Inserts the row (created now) or sets its address and operator, and its
// creation time when touchCreated.
bool WriteProtocolHeader(qint64 id, const QString& place, const QString& operatorName,
                         bool touchCreated);
// The row as the library sends it: address, operator and the name "Op. " + operator.
bool NameProtocolForUpload(qint64 id, const QString& place, const QString& operatorName);
// Records that the device accepted the protocol (yles = now).
bool MarkProtocolUploaded(qint64 id);

// Makes the protocol's list exactly these entries at positions 1…n: rows with
// key 0 are inserted under new keys, rows missing from the list are deleted; in
// one transaction.
bool StoreProtocolEntries(ProtocolList list, qint64 protocol,
                          const std::vector<ProtocolEntry>& ordered);
// Sets the screen-parameter flags of every position of the pattern.
bool ApplyShowFlags(qint64 patternId, const ShowFlags& flags);
// Custom positions of a source list: (key, position) pairs; the key is the
// membership's within a group, else the subject's or the pattern's.
bool StoreCustomPositions(ProtocolList list, bool withinGroup,
                          const std::vector<std::pair<qint64, int>>& positions);
bool MarkSubjectDeleted(qint64 personId);
bool MarkPatternDeleted(qint64 patternId);

}  // namespace palvex
