/*
 * Loads the lists, series and measurement rows of the results view through prepared Qt SQL
 * queries, and marks series deleted. The SQL fragments chain in a fixed order: kSubjectSeries,
 * then kSeriesResults and kEntryJoins when results are needed, then kSeriesFilter and, for result
 * rows, kProfileFilter. A ResultsFilter supplies the named values that bindSeriesFilter and
 * bindProfileFilter set, so each bound name must occur in the prepared text. Failures are logged
 * through prepared and run and yield empty vectors or false. Words turns profile codes into
 * display words during one load.
 */
#include "results_queries.h"

#include <algorithm>

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "log_message.h"
#include "tap_time.h"
#include "variant_values.h"

namespace palvex {
namespace {

// How a result column reads in the averaged form: the average of the valid
// measurements, their minimum or maximum, or nothing.
enum class Aggregate { Avg, Min, Max, Null };

// One select-list item of LoadResultRows: the SQL expression and how it is wrapped when rows are
// averaged.
struct ResultColumn {
    const char* expression;
    Aggregate aggregate;
};

// The columns of the measurement list in the order ResultRow is read.
constexpr ResultColumn kResultColumns[] = {
    {"t.tulemus_id", Aggregate::Max},
    {"t.aeg", Aggregate::Min},
    {"pt.nimetus", Aggregate::Max},
    {"mg.nimetus", Aggregate::Max},
    {"l.nimetus", Aggregate::Max},
    {"l.lihas_id", Aggregate::Max},
    {"p.profiil_id", Aggregate::Max},
    {"pp.profiil_patternis_id", Aggregate::Max},
    {"s.m66detud_pattern_id", Aggregate::Max},
    {"pt.kordsus", Aggregate::Max},
    {"t.kordsus", Aggregate::Null},
    {"t.kestvus", Aggregate::Avg},
    {"p.kehapool", Aggregate::Max},
    {"p.seisund", Aggregate::Max},
    {"p.asukoht", Aggregate::Max},
    {"p.asend", Aggregate::Max},
    {"t.dekrement", Aggregate::Avg},
    {"t.sagedus", Aggregate::Avg},
    {"t.jaikus", Aggregate::Avg},
    {"t.roomavus", Aggregate::Avg},
    {"t.loogastus", Aggregate::Avg},
    {"(select count(*) from graafik g where g.tulemus = t.tulemus_id)", Aggregate::Max},
    {"t.x", Aggregate::Avg},
    {"t.y", Aggregate::Avg},
    {"t.z", Aggregate::Avg},
    {"t.g0", Aggregate::Max},
    {"t.g1", Aggregate::Max},
    {"t.gx0", Aggregate::Max},
    {"t.gx1", Aggregate::Max},
    {"t.gz0", Aggregate::Max},
    {"t.gz1", Aggregate::Max},
    {"t.probemass", Aggregate::Avg},
    {"t.temperature", Aggregate::Avg},
    {"t.kehtiv", Aggregate::Max},
    {"po.kaal", Aggregate::Avg},
    {"po.pikkus", Aggregate::Avg},
    {"po.profesioon", Aggregate::Max},
    {"po.dominantside", Aggregate::Max},
    {"m.regnr", Aggregate::Max},
    {"pp.taptime", Aggregate::Max},
    {"pp.delay", Aggregate::Max},
    {"pp.interval", Aggregate::Max},
};

// The series of a subject with their protocol, device and pattern. The subject's
// properties rows lead the joins (cross joins keep that order), so that a query
// reads only the subject's series and, through their index, their results.
const char* const kSubjectSeries =
    "from patsiendiomadused po "
    "cross join patsient_protokollis pap on pap.patsiendiomadused = po.patsiendiomadused_id "
    "cross join m66detud_pattern s on s.patsient_protokollis = pap.patsient_protokollis_id "
    "join pattern_protokollis ptp on ptp.pattern_protokollis_id = s.pattern_protokollis "
    "join protokoll pr on pr.protokoll_id = ptp.protokoll "
    "left join myomeeter m on m.myomeeter_id = pr.myomeeter "
    "join pattern pt on pt.pattern_id = ptp.pattern ";

// A cross join like those before it, so SQLite keeps series ahead of results in the join order.
const char* const kSeriesResults =
    "cross join tulemus t on t.m66detud_pattern = s.m66detud_pattern_id ";

// Links each result to its entry, profile and muscle. materjaligrupp is a left join, so a muscle
// with no group still yields a row, with a null tissue.
const char* const kEntryJoins =
    "join profiil_patternis pp on pp.profiil_patternis_id = t.profiil_patternis "
    "join profiil p on p.profiil_id = pp.profiil "
    "join lihas l on l.lihas_id = p.lihas "
    "left join materjaligrupp mg on mg.materjaligrupp_id = l.materjaligrupp ";

// The subject, pattern group, pattern and view-mode filters of series, profiles and results.
const char* const kSeriesFilter =
    "where po.patsient = :subject and s.kustutatud is null "
    "and (:pattern = 0 or pt.pattern_id = :pattern) "
    "and (:pgroup = 0 or exists (select 1 from pattern_grupis pgi "
    "where pgi.pattern = pt.pattern_id and pgi.patternidegrupp = :pgroup)) "
    "and (:view = 0 or (:view = 1 and pt.kordsus = 0) or (:view = 2 and pt.kordsus <> 0)) ";

// Uses l and p, so it may only follow kEntryJoins. 0 means any object, while -1 means any posture
// or position, matching the (All profiles) entry built in LoadProfileFilters.
const char* const kProfileFilter =
    "and (:object = 0 or l.lihas_id = :object) and (:posture = -1 or p.asend = :posture) "
    "and (:position = -1 or p.asukoht = :position) ";

// Gives the day as yyyy-MM-dd followed by 00:00:00, the same text form MarkSeriesDeleted writes,
// so string comparison with such timestamps follows time order.
QString dayStart(const QDate& day) {
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

// Runs an already prepared query. On failure it logs the name and driver error at debug level and
// returns false, so callers read rows only after true.
bool run(QSqlQuery& query, const char* name) {
    if (query.exec()) {
        return true;
    }
    LogMessage(QStringLiteral("Results query %1 failed: %2")
                   .arg(QLatin1String(name), query.lastError().text()),
               mlDebug);
    return false;
}

// Forward-only, since every caller reads the rows once, in order. A failed prepare is only logged
// and the query is still returned; run then reports its exec as failed.
QSqlQuery prepared(const QSqlDatabase& db, const QString& sql, const char* name) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        LogMessage(QStringLiteral("Results query %1 not prepared: %2")
                       .arg(QLatin1String(name), query.lastError().text()),
                   mlDebug);
    }
    return query;
}

// Sets the four names kSeriesFilter uses. viewMode is passed as an int, which the SQL compares
// with 0, 1 and 2.
void bindSeriesFilter(QSqlQuery& query, const ResultsFilter& filter) {
    query.bindValue(QStringLiteral(":subject"), filter.subjectId);
    query.bindValue(QStringLiteral(":pattern"), filter.patternId);
    query.bindValue(QStringLiteral(":pgroup"), filter.patternGroupId);
    query.bindValue(QStringLiteral(":view"), static_cast<int>(filter.viewMode));
}

// Only for queries that include kProfileFilter; binding names missing from the text would not
// match anything.
void bindProfileFilter(QSqlQuery& query, const ResultsFilter& filter) {
    query.bindValue(QStringLiteral(":object"), filter.objectId);
    query.bindValue(QStringLiteral(":posture"), filter.posture);
    query.bindValue(QStringLiteral(":position"), filter.position);
}

// Both ends must be set and valid. One missing end turns date filtering off entirely rather than
// making it one-sided.
bool dateFilterOn(const ResultsFilter& filter) {
    return filter.from && filter.to && filter.from->isValid() && filter.to->isValid();
}

// The display words of the profile codes, by kind and code.
class Words {
public:
    // Reads the valik rows whose liik matches profiil_% (in LIKE, _ also matches any single
    // character) into a hash keyed by kind/code. If the query fails, the hash stays empty and
    // every lookup returns an empty string.
    explicit Words(const QSqlDatabase& db) {
        QSqlQuery query = prepared(db,
                                   QStringLiteral("select liik, sisemine_vaartus, valimine_vaartus "
                                                  "from valik where liik like 'profiil_%'"),
                                   "words");
        if (run(query, "words")) {
            while (query.next()) {
                words_.insert(key(query.value(0).toString(), query.value(1).toString()),
                              query.value(2).toString());
            }
        }
    }
    // Each accessor pairs a fixed kind with the code. For example, side(2) looks up
    // "profiil_kehapool/2".
    QString side(qint64 code) const { return word("profiil_kehapool", code); }
    QString state(qint64 code) const { return word("profiil_seisund", code); }
    QString posture(qint64 code) const { return word("profiil_asend", code); }
    QString position(qint64 code) const { return word("profiil_asukoht", code); }

private:
    // The slash keeps kind and code apart in one key.
    static QString key(const QString& kind, const QString& code) {
        return kind + QLatin1Char('/') + code;
    }
    // The code is matched as text, so a stored sisemine_vaartus matches only if it reads exactly
    // as QString::number prints it, "2" and not "02".
    QString word(const char* kind, qint64 code) const {
        return words_.value(key(QLatin1String(kind), QString::number(code)));
    }
    QHash<QString, QString> words_;
};

// Builds "first last (dd.MM.yyyy)", or "first last (not specified)" when birth is invalid or
// before firstDay.
QString wholeName(const QString& first, const QString& last, const QDateTime& birth) {
    // A birth date before the first day of the calendar the data came from means none.
    static const QDate firstDay(1899, 12, 31);
    const QString born = birth.isValid() && birth.date() >= firstDay
                             ? birth.toString(QStringLiteral("dd.MM.yyyy"))
                             : QStringLiteral("not specified");
    return first + QLatin1Char(' ') + last + QStringLiteral(" (") + born + QLatin1Char(')');
}

// Fills ListEntry's three fields in order from columns 0 to 2 and ignores any later column, such
// as a sortkey. Returns empty when the query fails.
std::vector<ListEntry> readList(QSqlQuery& query, const char* name) {
    std::vector<ListEntry> entries;
    if (run(query, name)) {
        while (query.next()) {
            entries.push_back({valueAsInt64(query.value(0)), valueAsString(query.value(1)),
                               valueAsInt64(query.value(2))});
        }
    }
    return entries;
}

}  // namespace

// order by 4, 2 refers to column positions. The id 0 row has sortkey 1, so it comes first, and the
// groups follow by name.
std::vector<ListEntry> LoadSubjectGroups(const QSqlDatabase& db) {
    QSqlQuery query =
        prepared(db,
                 QStringLiteral("select 0, '(All subjects)', 0, 1 as sortkey union all "
                                "select patsientidegrupp_id, nimetus, 0, 2 from patsientidegrupp "
                                "order by 4, 2"),
                 "subject groups");
    return readList(query, "subject groups");
}

// With :group 0, every subject with no kustutatud value and at least one properties row is listed,
// with index from patsient. Otherwise the left join finds the membership in that group, the where
// clause keeps only members, and index comes from the membership.
std::vector<SubjectEntry> LoadSubjects(const QSqlDatabase& db, qint64 groupId) {
    QSqlQuery query = prepared(
        db,
        QStringLiteral(
            "select p.patsient_id, p.eesnimi, p.perenimi, p.sugu, p.synniaeg, p.isikukood, "
            "case when :group = 0 then p.indeks else g.indeks end "
            "from patsient p left join patsient_grupis g on g.patsient = p.patsient_id "
            "and g.patsientidegrupp = :group "
            "where p.kustutatud is null "
            "and exists (select 1 from patsiendiomadused o where o.patsient = p.patsient_id) "
            "and (:group = 0 or g.patsient_grupis_id is not null) "
            "order by p.eesnimi, p.perenimi, p.patsient_id"),
        "subjects");
    // This one binding serves every occurrence of :group in the text.
    query.bindValue(QStringLiteral(":group"), groupId);
    std::vector<SubjectEntry> subjects;
    if (run(query, "subjects")) {
        while (query.next()) {
            SubjectEntry subject;
            subject.id = valueAsInt64(query.value(0));
            subject.firstName = valueAsString(query.value(1));
            subject.lastName = valueAsString(query.value(2));
            subject.sex = static_cast<int>(valueAsInt64(query.value(3)));
            subject.birthDate = valueAsDateTime(query.value(4));
            subject.personalCode = valueAsString(query.value(5));
            subject.index = valueAsInt64(query.value(6));
            // Built last, because it needs the first name, last name and birth already read.
            subject.wholeName = wholeName(subject.firstName, subject.lastName, subject.birthDate);
            subjects.push_back(subject);
        }
    }
    return subjects;
}

// Lists groups holding any pattern of a protocol in which the subject has a series with no
// kustutatud value. union, not union all, drops duplicate rows when a group links through several
// patterns or protocols. The sortkey keeps the id 0 row first.
std::vector<ListEntry> LoadPatternGroups(const QSqlDatabase& db, qint64 subjectId) {
    QSqlQuery query = prepared(
        db,
        QLatin1String("select 0, '(All pattern groups)', 0, 1 as sortkey union "
                      "select pg.patternidegrupp_id, pg.nimetus, 0, 2 from patternidegrupp pg "
                      "join pattern_grupis pgi on pgi.patternidegrupp = pg.patternidegrupp_id "
                      "join pattern_protokollis ptp0 on ptp0.pattern = pgi.pattern "
                      "where ptp0.protokoll in (select ptp.protokoll ") +
            QLatin1String(kSubjectSeries) +
            QLatin1String("where po.patsient = :subject and s.kustutatud is null) order by 4, 2"),
        "pattern groups");
    query.bindValue(QStringLiteral(":subject"), subjectId);
    return readList(query, "pattern groups");
}

// Distinct patterns of the subject's series, leaving out series or patterns with a kustutatud
// value, optionally limited to one group. The third column is the group's smallest indeks for the
// pattern when a group is chosen, else pt.indeks.
std::vector<ListEntry> LoadPatterns(const QSqlDatabase& db, qint64 subjectId,
                                    qint64 patternGroupId) {
    QSqlQuery query = prepared(
        db,
        QLatin1String("select distinct pt.pattern_id, pt.nimetus, case when :pgroup = 0 then "
                      "pt.indeks else (select min(pgi.indeks) from pattern_grupis pgi "
                      "where pgi.pattern = pt.pattern_id and pgi.patternidegrupp = :pgroup) end ") +
            QLatin1String(kSubjectSeries) +
            QLatin1String("where po.patsient = :subject and s.kustutatud is null "
                          "and pt.kustutatud is null and (:pgroup = 0 or exists (select 1 from "
                          "pattern_grupis pgi where pgi.pattern = pt.pattern_id "
                          "and pgi.patternidegrupp = :pgroup)) order by pt.nimetus, pt.pattern_id"),
        "patterns");
    query.bindValue(QStringLiteral(":subject"), subjectId);
    query.bindValue(QStringLiteral(":pgroup"), patternGroupId);
    // The id 0 entry is added in C++ and stays first, even when the query fails.
    std::vector<ListEntry> patterns{{0, QStringLiteral("(All patterns)"), 0}};
    for (ListEntry& entry : readList(query, "patterns")) {
        patterns.push_back(std::move(entry));
    }
    return patterns;
}

// Profiles are found through results, so only object, posture and position combinations with a
// measurement passing the series filter appear. The profile and date filters are not applied here.
std::vector<ProfileFilterEntry> LoadProfileFilters(const QSqlDatabase& db,
                                                   const ResultsFilter& filter) {
    QSqlQuery query =
        prepared(db,
                 QLatin1String("select distinct l.lihas_id, l.nimetus, p.asend, p.asukoht ") +
                     QLatin1String(kSubjectSeries) + QLatin1String(kSeriesResults) +
                     QLatin1String(kEntryJoins) + QLatin1String(kSeriesFilter),
                 "profiles");
    bindSeriesFilter(query, filter);
    std::vector<ProfileFilterEntry> profiles;
    if (run(query, "profiles")) {
        // Words is loaded only once the query has run.
        const Words words(db);
        while (query.next()) {
            ProfileFilterEntry entry;
            entry.objectId = valueAsInt64(query.value(0));
            entry.posture = static_cast<int>(valueAsInt64(query.value(2)));
            entry.position = static_cast<int>(valueAsInt64(query.value(3)));
            entry.text = valueAsString(query.value(1)) + QStringLiteral(", ") +
                         words.posture(entry.posture) + QStringLiteral(", ") +
                         words.position(entry.position);
            profiles.push_back(entry);
        }
    }
    // std::unique removes only adjacent equal texts, so the list is sorted by text first. Among
    // equal texts, the entry kept is whichever one the sort left first.
    std::sort(
        profiles.begin(), profiles.end(),
        [](const ProfileFilterEntry& a, const ProfileFilterEntry& b) { return a.text < b.text; });
    // Two objects of one name read the same; the list shows the text once.
    profiles.erase(std::unique(profiles.begin(), profiles.end(),
                               [](const ProfileFilterEntry& a, const ProfileFilterEntry& b) {
                                   return a.text == b.text;
                               }),
                   profiles.end());
    // Inserted after sorting and deduplication so it stays first. It carries the no-filter values
    // that kProfileFilter tests.
    profiles.insert(profiles.begin(), {0, -1, -1, QStringLiteral("(All profiles)")});
    return profiles;
}

// Adds pt.kustutatud is null to the series filter. Column 8 counts the entries the series has
// results for, and column 9 counts the pattern's entries.
std::vector<SeriesRow> LoadSeriesRows(const QSqlDatabase& db, const ResultsFilter& filter) {
    QSqlQuery query = prepared(
        db,
        QLatin1String(
            "select s.m66detud_pattern_id, ptp.protokoll, pt.pattern_id, "
            "ptp.pattern_protokollis_id, pap.patsient_protokollis_id, po.patsient, pt.nimetus, "
            "pt.kordsus, (select count(distinct t.profiil_patternis) from tulemus t "
            "where t.m66detud_pattern = s.m66detud_pattern_id), "
            "(select count(*) from profiil_patternis pp where pp.pattern = pt.pattern_id), "
            "m.regnr, pr.yles, s.esimenetulemus, s.kirje_loodud, pr.operaator, pr.koht ") +
            QLatin1String(kSubjectSeries) + QLatin1String(kSeriesFilter) +
            QLatin1String("and pt.kustutatud is null and (:datefilter = 0 or "
                          "s.esimenetulemus between :from and :upto) "
                          "order by s.esimenetulemus, s.m66detud_pattern_id"),
        "series");
    bindSeriesFilter(query, filter);
    const bool dated = dateFilterOn(filter);
    // When off, the SQL ignores :from and :upto, which are then bound to empty strings.
    query.bindValue(QStringLiteral(":datefilter"), dated ? 1 : 0);
    // Series are matched on their first measurement, a day's margin on each side.
    query.bindValue(QStringLiteral(":from"),
                    dated ? dayStart(filter.from->addDays(-1)) : QString());
    query.bindValue(QStringLiteral(":upto"), dated ? dayStart(filter.to->addDays(1)) : QString());
    std::vector<SeriesRow> rows;
    if (run(query, "series")) {
        while (query.next()) {
            SeriesRow row;
            row.seriesId = valueAsInt64(query.value(0));
            row.protocolId = valueAsInt64(query.value(1));
            row.patternId = valueAsInt64(query.value(2));
            row.patternInProtocolId = valueAsInt64(query.value(3));
            row.subjectInProtocolId = valueAsInt64(query.value(4));
            row.subjectId = valueAsInt64(query.value(5));
            row.patternName = valueAsString(query.value(6));
            row.patternRepetition = static_cast<int>(valueAsInt64(query.value(7)));
            row.measuredProfiles = static_cast<int>(valueAsInt64(query.value(8)));
            row.patternProfiles = static_cast<int>(valueAsInt64(query.value(9)));
            row.deviceSerial = valueAsString(query.value(10));
            row.uploaded = valueAsDateTime(query.value(11));
            row.measured = valueAsDateTime(query.value(12));
            row.downloaded = valueAsDateTime(query.value(13));
            row.operatorName = valueAsString(query.value(14));
            row.address = valueAsString(query.value(15));
            rows.push_back(row);
        }
    }
    return rows;
}

// Builds the select list from kResultColumns, either as plain expressions or, when averaged,
// wrapped by each column's Aggregate. For example, t.dekrement becomes avg(t.dekrement) and
// t.kordsus becomes null, so one row stands for one entry of one series.
std::vector<ResultRow> LoadResultRows(const QSqlDatabase& db, const ResultsFilter& filter,
                                      bool averaged) {
    QStringList columns;
    for (const ResultColumn& column : kResultColumns) {
        const QString expression = QLatin1String(column.expression);
        if (!averaged) {
            columns << expression;
            continue;
        }
        switch (column.aggregate) {
            case Aggregate::Avg:
                columns << QStringLiteral("avg(%1)").arg(expression);
                break;
            case Aggregate::Min:
                columns << QStringLiteral("min(%1)").arg(expression);
                break;
            case Aggregate::Max:
                columns << QStringLiteral("max(%1)").arg(expression);
                break;
            case Aggregate::Null:
                columns << QStringLiteral("null");
                break;
        }
    }
    // The fragments must stay in this order, since each starts where the one before ends.
    // kProfileFilter and the date clause begin with and, so they need kSeriesFilter's where in
    // front.
    QString sql = QLatin1String("select ") + columns.join(QStringLiteral(", ")) + QLatin1Char(' ') +
                  QLatin1String(kSubjectSeries) + QLatin1String(kSeriesResults) +
                  QLatin1String(kEntryJoins) + QLatin1String(kSeriesFilter) +
                  QLatin1String(kProfileFilter) +
                  QLatin1String("and (:datefilter = 0 or (t.aeg >= :from and t.aeg < :upto)) ");
    // Averaged rows keep only valid results and group per subject-in-protocol,
    // pattern-in-protocol, series and entry. order by 2, 1 sorts by min(t.aeg), then
    // max(t.tulemus_id).
    if (averaged) {
        sql += QLatin1String(
            "and t.kehtiv = 1 group by pap.patsient_protokollis_id, ptp.pattern_protokollis_id, "
            "s.m66detud_pattern_id, t.profiil_patternis order by 2, 1");
    } else {
        sql += QLatin1String("order by t.aeg, t.kordsus desc, t.tulemus_id");
    }
    QSqlQuery query = prepared(db, sql, "results");
    bindSeriesFilter(query, filter);
    bindProfileFilter(query, filter);
    const bool dated = dateFilterOn(filter);
    query.bindValue(QStringLiteral(":datefilter"), dated ? 1 : 0);
    // Unlike LoadSeriesRows, no margin: results count from the start of From's own day.
    query.bindValue(QStringLiteral(":from"), dated ? dayStart(*filter.from) : QString());
    // The upper bound is the start of the day after To, so To's whole day counts.
    query.bindValue(QStringLiteral(":upto"), dated ? dayStart(filter.to->addDays(1)) : QString());

    std::vector<ResultRow> rows;
    if (!run(query, "results")) {
        return rows;
    }
    // Words is loaded only after the query succeeds.
    const Words words(db);
    while (query.next()) {
        int i = 0;
        // i advances one column per call, so the reads below must follow kResultColumns exactly.
        // Adding, removing or moving a column shifts every later field.
        auto next = [&query, &i] { return query.value(i++); };
        auto nextInt = [&next] { return static_cast<int>(valueAsInt64(next())); };
        auto nextFloat = [&next] { return valueAsFloat(next()); };
        ResultRow row;
        row.resultId = valueAsInt64(next());
        row.time = valueAsDateTime(next());
        row.patternName = valueAsString(next());
        row.tissue = valueAsString(next());
        row.objectName = valueAsString(next());
        row.objectId = valueAsInt64(next());
        row.profileId = valueAsInt64(next());
        row.entryId = valueAsInt64(next());
        row.seriesId = valueAsInt64(next());
        row.patternRepetition = nextInt();
        // This column is null in averaged mode, so iteration is set only when a value is present
        // and otherwise keeps ResultRow's default.
        const QVariant iteration = next();
        if (!valueIsNull(iteration)) {
            row.iteration = static_cast<int>(valueAsInt64(iteration));
        }
        row.duration = nextFloat();
        row.side = nextInt();
        row.state = nextInt();
        row.position = nextInt();
        row.posture = nextInt();
        row.decrement = nextFloat();
        row.frequency = nextFloat();
        row.stiffness = nextFloat();
        row.creep = nextFloat();
        row.relaxation = nextFloat();
        // Counts graafik rows; when averaged it is the maximum count over the entry's results.
        row.hasGraph = nextInt() > 0;
        row.x = nextFloat();
        row.y = nextFloat();
        row.z = nextFloat();
        row.g0 = nextFloat();
        row.g1 = nextFloat();
        row.gx0 = nextFloat();
        row.gx1 = nextFloat();
        row.gz0 = nextFloat();
        row.gz1 = nextFloat();
        row.probeMass = nextFloat();
        row.temperature = nextFloat();
        // Only exactly 1 counts as valid.
        row.valid = nextInt() == 1;
        row.weight = nextFloat();
        row.height = nextFloat();
        row.profession = valueAsString(next());
        const QVariant dominant = next();
        // A null dominantside gives an empty word instead of a code lookup.
        row.dominantSide = valueIsNull(dominant) ? QString() : words.side(valueAsInt64(dominant));
        row.deviceSerial = valueAsString(next());
        row.tapTimeMs = TapTimeShownMs(nextInt());
        // Delay and interval are divided by 1000 for the seconds fields, so 1500 becomes 1.5.
        row.delaySeconds = nextFloat() / 1000;
        row.intervalSeconds = nextFloat() / 1000;
        // Words come from the codes just read, so they match row.side and the other codes.
        row.sideWord = words.side(row.side);
        row.stateWord = words.state(row.state);
        row.positionWord = words.position(row.position);
        row.postureWord = words.posture(row.posture);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Sets kustutatud to the local time, as yyyy-mm-dd hh:mm:ss text, for every given key in one
// update inside a transaction. An empty list succeeds without touching the database.
bool MarkSeriesDeleted(const QSqlDatabase& db, const QList<qint64>& seriesIds) {
    if (seriesIds.isEmpty()) {
        return true;
    }
    QStringList marks;
    // One ? per key; three keys give "in (?,?,?)", and the keys are bound positionally in the same
    // order.
    for (qsizetype i = 0; i < seriesIds.size(); ++i) {
        marks << QStringLiteral("?");
    }
    // A copy, because transaction, commit and rollback are not const; it refers to the same
    // connection.
    QSqlDatabase connection = db;
    if (!connection.transaction()) {
        LogMessage(
            QStringLiteral("Deleting series: no transaction: ") + connection.lastError().text(),
            mlDebug);
        return false;
    }
    QSqlQuery query(connection);
    const bool done =
        query.prepare(QStringLiteral("update m66detud_pattern set kustutatud = "
                                     "strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') "
                                     "where m66detud_pattern_id in (") +
                      marks.join(QLatin1Char(',')) + QLatin1Char(')'));
    if (done) {
        for (qint64 id : seriesIds) {
            query.addBindValue(id);
        }
    }
    // If prepare, exec or commit fails, the transaction is rolled back and false is returned.
    if (!done || !query.exec() || !connection.commit()) {
        LogMessage(QStringLiteral("Deleting series failed: ") + query.lastError().text(), mlDebug);
        connection.rollback();
        return false;
    }
    return true;
}

}  // namespace palvex
