#pragma once

#include <QString>

// The queries that feed the printed reports. Every value is bound, in the order
// given. Each row carries the subject and pattern columns: pat_id,
// pat_forename, pat_surname, pat_code, pat_birth (date only), pat_profession,
// pat_height, pat_weight, pat_BMI, pat_gender (word), pattern_name,
// pattern_kordsus, uploaded, downloaded, myo_regnr, address, operator and
// dominant_side (word), taken from the properties in force when measured.
namespace palvex {

// One row per tissue, object, posture, side, place, state and duration of the
// valid measurements of a live series, with the averages creap, relax, decr,
// freq, stiff, x, y, z, the minimum taptime, interval and delay, sidecode and
// the words tissue, object, position (posture), side, location (place), state;
// first_result is the first valid measurement of the series. Ordered by tissue,
// object, posture, place, state and side. Value: the series key.
QString SymmetryReportQuery();

// One row per (series, entry) of the two pairs given, with the words materjal,
// lihas, kehapool, seisund, asukoht, asend, the entry's interval and delay,
// m66detud_pattern_id, profiil_patternis_id, the minimum taptime and
// first_result (the earliest measurement of that entry), ordered by
// first_result, the second pair first when both started at the same time.
// Values: series and entry of the first pair, of the second, of the second again.
QString MultiscanReportQuery();

// One measurement with its words (materjal, lihas, kehapool, seisund, asukoht,
// asend), aeg, mes_duration, dekrement, sagedus, jaikus, roomavus, loogastus,
// graafikuga, tulemus_id, x, y, z, taptime, interval, delay and first_result.
// Value: the tulemus key.
QString ComparisonReportQuery();

// The averages of the valid measurements of one entry of a series, as the
// averaged results grid shows them (decr, freq, stiff, creap, relax), with
// tulemus_id, the first of those measurements. Values: series key, entry key,
// series key, entry key.
QString EntryAverageQuery();

// Samples for showing each report: the first live series with a valid
// measurement (m66detud_pattern); the first two (series, entry) pairs of
// multiscan patterns with measurements (m66detud_pattern, profiil_patternis);
// the first two valid measurements of one entry (tulemus_id). No values.
QString FirstReportableSeriesQuery();
QString FirstMultiscanEntriesQuery();
QString FirstComparableResultsQuery();

// The names of a subject's groups (nimetus), in name order. Value: the subject key.
QString SubjectGroupNamesQuery();

}  // namespace palvex
