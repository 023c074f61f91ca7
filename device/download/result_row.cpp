/*
 * Turns one device result and its placement into a tulemus row. The statement is prepared once per
 * writer and rebound for every insert, and the three helpers do the unit scaling.
 */
#include "result_row.h"

#include "download/local_time.h"

namespace palvex {
namespace {

double hundredths(int32_t value) {
    return value / 100.0;
}
double tenths(int32_t value) {
    return value / 10.0;
}
// Integer division truncates toward zero, so 155 gives 15 and -155 gives -15.
int64_t wholeTenths(int32_t value) {
    return value / 10;
}

}  // namespace

ResultWriter::ResultWriter(Database& db)
    : m_insert(db.prepare(
          "insert into tulemus (tulemus_id, m66detud_pattern, profiil_patternis, aeg, kestvus, "
          "kordsus, dekrement, sagedus, jaikus, s_1, jaikus_2, roomavus, loogastus, x, y, z, "
          "taptime, probemass, temperature, kehtiv, dl, dl_1, dl_2, s2_lut_weight, samplfreq, "
          "g0, g1, gx0, gx1, gz0, gz1, excessivenoise, plasticdef, probejump, battery_soc, "
          "fwvers, d_1, d_2, coil_temperature) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
          "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")) {}

// The statement binds by position only, so the argument order must follow the column list exactly.
// taptime fills both kestvus and taptime, and hundredths turns a frequency of 1234 into 12.34.
void ResultWriter::insert(const Result& r, const ResultPlacement& p) {
    // The high half of a device uid is the moment the tap was made.
    const std::string time = localTimeText(static_cast<int64_t>(r.uid() >> 32));
    m_insert
        .bind(r.uid(), p.measurement, p.position, time, wholeTenths(r.taptime()), p.iteration,
              hundredths(r.d()), hundredths(r.f()), r.s(), r.s_1(), r.s_2(), hundredths(r.c()),
              tenths(r.r()), r.x(), r.y(), r.z(), wholeTenths(r.taptime()),
              wholeTenths(r.probemass()), tenths(r.temperature()), p.valid, r.dl(), r.dl_1(),
              r.dl_2(), r.s2_lut_weight(), r.samplfreq(), r.g0(), r.g1(), r.gx0(), r.gx1(), r.gz0(),
              r.gz1(), r.excessivenoise(), r.taptimetoolong(), r.probejump(), r.soc(), r.swvers(),
              hundredths(r.d_1()), hundredths(r.d_2()), tenths(r.coil_temperature()))
        .run();
}

}  // namespace palvex
