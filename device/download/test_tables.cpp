/*
 * Writes one test tap into the test tables, replacing what they held. In one transaction,
 * replaceTestTap empties the tables and writes the test_measurement row. It then writes either the
 * live samples and spectrum or the self-test's raw and filtered graphs, chosen by the tap's kind.
 */
#include "test_tables.h"

#include <cmath>
#include <string>

namespace palvex {
namespace {

constexpr double kHundredths = 0.01;
constexpr double kTenths = 0.1;

// The test_measurement row. The self-test leaves the columns after zeropoint NULL, and s_1,
// s_2, s2_lut_weight and battery_soc too.
void insertMeasurementRow(Database& db, const TestTapRecord& tap) {
    const bool live = tap.kind == TestTapKind::Live;
    // liveOnly gives the value for a live tap and NULL for a self-test tap, so one insert
    // statement serves both kinds.
    auto liveOnly = [live](auto value) {
        return live ? std::optional<decltype(value)>(value) : std::nullopt;
    };
    const Result& r = tap.result;
    const SystemInfo& info = tap.systemInfo;
    const Calibration& cal = tap.calibration;
    // f, d, c, r, temperature and probemass go in as the device sends them, while d_1, d_2 and
    // coil_temperature are scaled here. The uid is written as the decimal text of its signed
    // 64-bit value.
    db.execute(
        "insert into test_measurement (f, d, c, r, s, s_1, s_2, x, y, z, taptime, probemass, "
        "s2_lut_weight, temperature, sernum, swvers, ucvers, hwvers, battery, batteryvolt, "
        "battery_soc, uid, delay, preloadforce, preloadgcomp, tapforce, zeropoint, dl, dl_1, dl_2, "
        "samplfreq, g0, g1, gx0, gx1, gz0, gz1, excessivenoise, plasticdef, probejump, fwvers, "
        "d_1, d_2, coil_temperature) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        r.f(), r.d(), r.c(), r.r(), r.s(), liveOnly(r.s_1()), liveOnly(r.s_2()), r.x(), r.y(),
        r.z(), r.taptime(), r.probemass(), liveOnly(r.s2_lut_weight()), r.temperature(),
        info.sernum(), info.swvers(), info.ucvers(), info.hwvers(), info.battery(),
        info.batteryvolt(), liveOnly(r.soc()), std::to_string(static_cast<int64_t>(r.uid())),
        tap.delay, cal.preloadforce(), cal.preloadgcomp(), cal.tapforce(), tap.zeroPoint,
        liveOnly(r.dl()), liveOnly(r.dl_1()), liveOnly(r.dl_2()), liveOnly(r.samplfreq()),
        liveOnly(r.g0()), liveOnly(r.g1()), liveOnly(r.gx0()), liveOnly(r.gx1()), liveOnly(r.gz0()),
        liveOnly(r.gz1()), liveOnly(r.excessivenoise()), liveOnly(r.taptimetoolong()),
        liveOnly(r.probejump()), liveOnly(r.swvers()), liveOnly(r.d_1() * kHundredths),
        liveOnly(r.d_2() * kHundredths), liveOnly(r.coil_temperature() * kTenths));
}

void insertLiveSamples(Database& db, const TestTapRecord& tap) {
    Statement sample = db.prepare(
        "insert into raw_graph (value, decoder_signal, smooth_value, position) values (?, ?, ?, "
        "?)");
    for (std::size_t i = 0; i < tap.graph.size(); ++i) {
        // A sample past the end of the decoder graph gets kNoDecoderSignal, and one past the
        // filtered output gets a NULL smooth value, so every graph sample still gets its row.
        const double decoder =
            i < tap.decoder.size() ? tap.decoder[i] : static_cast<double>(kNoDecoderSignal);
        const std::optional<double> smooth =
            i < tap.filtered.size() ? std::optional<double>(std::floor(tap.filtered[i]))
                                    : std::nullopt;
        sample.bind(tap.graph[i], decoder, smooth, static_cast<int64_t>(i)).run();
    }
    Statement bin = db.prepare(
        "insert into test_spekter (position, freqency, fft_mag_lin, fft_mag_log) values (?, ?, ?, "
        "?)");
    // The loop stops at the first bin above highestFrequency: with bins at 0, 10, 20 and 30 Hz and
    // a limit of 20, it writes positions 0, 1 and 2. magnitude and logMagnitude are read at the
    // same index without a bound check, so they must reach at least that far.
    for (std::size_t i = 0; i < tap.frequency.size() && tap.frequency[i] <= tap.highestFrequency;
         ++i) {
        bin.bind(static_cast<int64_t>(i), tap.frequency[i], tap.magnitude[i], tap.logMagnitude[i])
            .run();
    }
}

void insertSelfTestSamples(Database& db, const TestTapRecord& tap) {
    Statement raw = db.prepare("insert into raw_graph (value, position) values (?, ?)");
    Statement filtered = db.prepare("insert into graph (value, position) values (?, ?)");
    for (std::size_t i = 0; i < tap.graph.size(); ++i) {
        raw.bind(tap.graph[i], static_cast<int64_t>(i)).run();
        // A graph row is written only for a sample that also has a filtered value; filtered values
        // beyond the raw graph are never written.
        if (i < tap.filtered.size()) {
            filtered.bind(tap.filtered[i], static_cast<int64_t>(i)).run();
        }
    }
}

}  // namespace

void replaceTestTap(Database& db, const TestTapRecord& tap) {
    const bool live = tap.kind == TestTapKind::Live;
    Transaction transaction(db);
    db.execute("delete from raw_graph");
    db.execute("delete from graph");
    db.execute("delete from test_measurement");
    // Only a live tap clears test_spekter, so a self-test leaves the previous spectrum in place.
    if (live) {
        db.execute("delete from test_spekter");
    }
    insertMeasurementRow(db, tap);
    if (live) {
        insertLiveSamples(db, tap);
    } else {
        insertSelfTestSamples(db, tap);
    }
    transaction.commit();
}

}  // namespace palvex
