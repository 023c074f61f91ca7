#pragma once

#include <QString>

// The shared queries of the domain objects. Each takes its values as bound
// parameters, in the order given.
namespace palvex {

// The entry of a pattern with its object and base profile; one value: the
// profiil_patternis key. Columns: lihas_id, nimetus, kirjeldus, esialgne,
// lemmik, prof_prof, prof_kehapool, prof_seisund, prof_asend, prof_asukoht,
// prof_id, prof_pattern, prof_positsioon, prof_graafikuga, prof_taptime,
// prof_interval, prof_delay, materjaligrupp (the material group's name).
QString ProfileQuery();
// The same columns for every entry of a pattern, in position order; one value: the pattern key.
QString ProfileListQuery();
// The base profile of an object in one side, state, posture and place; values
// in that order after the object key.
QString BaseProfileQuery();
// The name of an object's material group; one value: the object key.
QString MaterialGroupQuery();
// One measurement with its series links and its entry (the profile columns
// above); one value: the tulemus key. Measurement columns: mes_id, mes_time,
// mes_iter, mes_grph, mes_duration, mes_valid, mes_taptime, mes_dek, mes_stf,
// mes_frq, mes_creep, mes_relax, mes_x, mes_y, mes_z, mes_patient,
// mes_pattern, mes_profile, mes_series.
QString MeasureQuery();
// The live measurements of a series in time order, with first_mes_time,
// downloaded, profiil_id, lihas, kehapool, seisund, asend, asukoht and
// lihas_nimetus; values: series key, entry key, entry key again (0 for every
// entry of the series).
QString SeriesQuery();

}  // namespace palvex
