#pragma once

#include <QtGlobal>

namespace palvex {

// One position of one measured series: the unit a graph, an average or a
// multiscan set is made of.
struct SeriesEntry {
    qint64 seriesId = -1;  // m66detud_pattern
    qint64 entryId = -1;   // profiil_patternis
};

}  // namespace palvex
