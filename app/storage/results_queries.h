#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

// The queries of the results browser: the filter lists, the measured series and
// the measurements of one subject. Every filter value is bound; ids of 0 (and
// posture or position -1) mean no restriction.
namespace palvex {

enum class ViewMode { All = 0, Triplescan = 1, Multiscan = 2 };

struct ResultsFilter {
    qint64 subjectId = 0;
    qint64 patternGroupId = 0;
    qint64 patternId = 0;
    ViewMode viewMode = ViewMode::All;
    // The profile filter.
    qint64 objectId = 0;
    int posture = -1;   // asend
    int position = -1;  // asukoht
    // The date filter, on when set: measurements from `from` to the end of `to`.
    std::optional<QDate> from;
    std::optional<QDate> to;
};

struct ListEntry {
    qint64 id = 0;
    QString name;
    qint64 index = 0;  // position in the list's custom order
};

struct SubjectEntry {
    qint64 id = 0;
    QString wholeName;  // "First Last (dd.mm.yyyy)"
    QString firstName;
    QString lastName;
    int sex = 0;
    QDateTime birthDate;
    QString personalCode;
    qint64 index = 0;
};

struct ProfileFilterEntry {
    qint64 objectId = 0;
    int posture = -1;
    int position = -1;
    QString text;
};

// One measured series (m66detud_pattern).
struct SeriesRow {
    qint64 seriesId = 0;  // moodpattern_id
    qint64 protocolId = 0;
    qint64 patternId = 0;
    qint64 patternInProtocolId = 0;
    qint64 subjectInProtocolId = 0;
    qint64 subjectId = 0;
    QString patternName;
    int patternRepetition = 0;  // pattern.kordsus: 0 triple-scan, else multi-scan
    int measuredProfiles = 0;
    int patternProfiles = 0;
    QString deviceSerial;
    QDateTime uploaded;
    QDateTime measured;  // esimenetulemus
    QDateTime downloaded;
    QString operatorName;
    QString address;
};

// One measurement (detailed form) or the average of the valid measurements of
// one entry of a series (averaged form; iteration is then empty).
struct ResultRow {
    qint64 resultId = 0;
    QDateTime time;
    QString patternName;
    QString tissue;
    QString objectName;
    qint64 objectId = 0;
    qint64 profileId = 0;
    qint64 entryId = 0;  // profiil_patternis_id
    qint64 seriesId = 0;
    int patternRepetition = 0;
    std::optional<int> iteration;
    double duration = 0;
    int side = 0, state = 0, position = 0, posture = 0;
    QString sideWord, stateWord, positionWord, postureWord;
    double decrement = 0, frequency = 0, stiffness = 0, creep = 0, relaxation = 0;
    bool hasGraph = false;
    double x = 0, y = 0, z = 0;
    // Calibration of the accelerations (g0/g1 for y, gx0/gx1, gz0/gz1); 0 when unknown.
    double g0 = 0, g1 = 0, gx0 = 0, gx1 = 0, gz0 = 0, gz1 = 0;
    double probeMass = 0;
    double temperature = 0;
    bool valid = false;
    double weight = 0, height = 0;
    QString profession;
    QString dominantSide;
    QString deviceSerial;
    int tapTimeMs = 0;
    double delaySeconds = 0;
    double intervalSeconds = 0;
};

std::vector<ListEntry> LoadSubjectGroups(const QSqlDatabase& db);
// Live subjects with properties, members of the group unless it is 0.
std::vector<SubjectEntry> LoadSubjects(const QSqlDatabase& db, qint64 groupId);
// The pattern groups and patterns measured for the subject, each list led by its "(All ...)" row.
std::vector<ListEntry> LoadPatternGroups(const QSqlDatabase& db, qint64 subjectId);
std::vector<ListEntry> LoadPatterns(const QSqlDatabase& db, qint64 subjectId,
                                    qint64 patternGroupId);
// The profile filter list, led by "(All profiles)"; the profile fields of the filter are ignored.
std::vector<ProfileFilterEntry> LoadProfileFilters(const QSqlDatabase& db,
                                                   const ResultsFilter& filter);
// The live series of the subject; the profile filter does not apply.
std::vector<SeriesRow> LoadSeriesRows(const QSqlDatabase& db, const ResultsFilter& filter);
// Ordered by time, then iteration descending.
std::vector<ResultRow> LoadResultRows(const QSqlDatabase& db, const ResultsFilter& filter,
                                      bool averaged);
// Marks the series deleted at the database's current time in one statement; the
// ids are bound. False (and nothing changed) on failure.
bool MarkSeriesDeleted(const QSqlDatabase& db, const QList<qint64>& seriesIds);

}  // namespace palvex
