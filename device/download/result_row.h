#pragma once

#include <cstdint>
#include <string>

#include "download/Database.h"
#include "palvex.pb.h"

namespace palvex {

// Where a result belongs and what the download decided about it.
struct ResultPlacement {
    int64_t measurement;  // m66detud_pattern
    int64_t position;     // profiil_patternis
    int iteration;        // kordsus: 1, 2, 3 ... for consecutive taps on one position
    int valid;            // kehtiv
};

// Inserts the tulemus row of one device result, every value scaled to its unit here: the
// device sends hundredths (f, d, c, d_1, d_2) and tenths (r, taptime, probemass, temperature,
// coil_temperature); the integer columns keep the whole part, as the tap time 155 gives 15.
class ResultWriter {
public:
    explicit ResultWriter(Database& db);
    void insert(const Result& result, const ResultPlacement& placement);

private:
    Statement m_insert;
};

}  // namespace palvex
