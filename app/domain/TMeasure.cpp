/*
 * Reads one measurement row into plain fields, from either the single-measure query or the series
 * query, and builds its caption from a settings template. Both loaders share readMeasureFields for
 * the common columns and then differ. The single load counts validity only when it is exactly 1
 * and fills the owned profile from the same row. The series load accepts any non-zero validity,
 * adds the list-only columns and fills the profile from plain values. Clear resets every field to
 * the defaults the header declares, the profile included.
 */
#include "TMeasure.h"

#include <QLocale>

#include "caption_template.h"
#include "data_module.h"
#include "log_message.h"
#include "probe_direction.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

// Reads the named column as a 64-bit integer and narrows it to qint32 for the 32-bit fields.
qint32 int32Field(const TMyFieldset& fields, const char* name) {
    return static_cast<qint32>(fields.Item(QLatin1String(name)).AsInt64());
}

}  // namespace

TMeasure::TMeasure()
    : TDBObject(QStringLiteral("tulemus"), {}, nullptr, "TMeasure"),
      Profile(std::make_unique<TMuscProfile>()) {}

// Each number is formatted in the system locale with two decimals, so 3.14159 becomes "3,14" in a
// comma-decimal locale. The template is read again on every call, so a changed setting shows
// without reloading.
QString TMeasure::Caption() const {
    const QLocale locale = QLocale::system();
    return ApplyCaptionTemplate(ReadSetting(keys::uitweaks::MeasureCaption),
                                {{QLatin1Char('d'), locale.toString(Decrement, 'f', 2)},
                                 {QLatin1Char('s'), locale.toString(Stiffness, 'f', 2)},
                                 {QLatin1Char('f'), locale.toString(Frequency, 'f', 2)},
                                 {QLatin1Char('t'), locale.toString(Time, QLocale::ShortFormat)}});
}

void TMeasure::readMeasureFields(const TMyFieldset& fields) {
    SetId(fields.Item(QStringLiteral("mes_id")).AsInt64());
    Time = fields.Item(QStringLiteral("mes_time")).AsDateTime();
    Iteration = int32Field(fields, "mes_iter");
    const TMyField graph = fields.Item(QStringLiteral("mes_grph"));
    // A null graph column maps to -1, the header's "no graph" value, rather than being read as a
    // number.
    GraphId = graph.IsNull() ? -1 : graph.AsInt64();
    Duration = int32Field(fields, "mes_duration");
    Decrement = fields.Item(QStringLiteral("mes_dek")).AsFloat();
    Stiffness = fields.Item(QStringLiteral("mes_stf")).AsFloat();
    Frequency = fields.Item(QStringLiteral("mes_frq")).AsFloat();
    Creep = fields.Item(QStringLiteral("mes_creep")).AsFloat();
    Relaxation = fields.Item(QStringLiteral("mes_relax")).AsFloat();
    AccX = int32Field(fields, "mes_x");
    AccY = int32Field(fields, "mes_y");
    AccZ = int32Field(fields, "mes_z");
    // Angle is not read from the row. It is recomputed from the three accelerations, so they must
    // be set before this line.
    Angle = ProbeDirectionCode(AccX, AccY, AccZ);
    PersonInProtocolId = fields.Item(QStringLiteral("mes_patient")).AsInt64();
    PatternInProtocolId = fields.Item(QStringLiteral("mes_pattern")).AsInt64();
    ProfileInPatternId = fields.Item(QStringLiteral("mes_profile")).AsInt64();
    SeriesId = fields.Item(QStringLiteral("mes_series")).AsInt64();
}

void TMeasure::LoadFromFields(const TMyFieldset& fields) {
    readMeasureFields(fields);
    Valid = fields.Item(QStringLiteral("mes_valid")).AsInt64() == 1;
    Profile->LoadFromFields(fields);
}

void TMeasure::LoadFromSeriesFields(const TMyFieldset& fields) {
    readMeasureFields(fields);
    Valid = fields.Item(QStringLiteral("mes_valid")).AsInt64() != 0;
    FirstTime = fields.Item(QStringLiteral("first_mes_time")).AsDateTime();
    Downloaded = fields.Item(QStringLiteral("downloaded")).AsDateTime();
    TapTime = int32Field(fields, "mes_taptime");
    Profile->SetValues(fields.Item(QStringLiteral("lihas")).AsInt64(),
                       fields.Item(QStringLiteral("lihas_nimetus")).AsString(),
                       fields.Item(QStringLiteral("kehapool")).AsInt64(),
                       fields.Item(QStringLiteral("seisund")).AsInt64(),
                       fields.Item(QStringLiteral("asend")).AsInt64(),
                       fields.Item(QStringLiteral("asukoht")).AsInt64(),
                       fields.Item(QStringLiteral("profiil_id")).AsInt64());
}

int TMeasure::Load(qint64 id) {
    // An id of -1 means "reload the current key". If that is -1 too, nothing is queried.
    const qint64 key = id == -1 ? GetId() : id;
    if (key == -1) {
        return dbNothingToDo;
    }
    LogMessage(QStringLiteral("Loading measure (id = %1)").arg(key), mlRead);
    return LoadWithQuery(MeasureQuery(), {key}, QString());
}

qint64 TMeasure::Clear() {
    TDBObject::Clear();
    Time = FirstTime = Downloaded = QDateTime();
    Iteration = Duration = TapTime = 0;
    Valid = false;
    Decrement = Stiffness = Frequency = Creep = Relaxation = 0;
    AccX = AccY = AccZ = 0;
    Angle = 0;
    // -1 marks each link as unset, matching the field defaults. Profile is cleared rather than
    // replaced, since the pointer itself is const.
    GraphId = PersonInProtocolId = PatternInProtocolId = ProfileInPatternId = SeriesId = -1;
    Profile->Clear();
    return GetId();
}

}  // namespace palvex
