/*
 * Reads back the rows a test tap left in the database, using the shared PalvexDBConn connection:
 * the signal samples, the spectrum lines and the one test_measurement record. Each reader runs one
 * query through RunBound. When RunBound reports failure, the reader returns an empty result, so
 * callers see the same thing as for an empty table.
 */
#include "test_measurement_data.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "TMyBase.h"
#include "bound_query.h"

namespace palvex {
std::vector<TestSample> ReadTestSignal() {
    std::vector<TestSample> samples;
    QSqlQuery query(PalvexDBConn->database());
    if (RunBound(query, "Test signal",
                 "select position, value * 4, smooth_value * 4, coalesce(decoder_signal, 0) * 4 "
                 "from raw_graph order by position")) {
        while (query.next()) {
            const int sample = query.value(0).toInt();
            // The time counts from sample 7. Sample 7 gives 0 ms, and sample 1279 gives 1272 * 400
            // / 1272 = 400 ms.
            samples.push_back({sample, (sample - 7) * (400.0 / 1272.0), query.value(1).toInt(),
                               query.value(2).toInt(), query.value(3).toInt()});
        }
    }
    return samples;
}

std::vector<SpectrumLine> ReadTestSpectrum() {
    std::vector<SpectrumLine> lines;
    QSqlQuery query(PalvexDBConn->database());
    if (RunBound(query, "Test spectrum",
                 "select freqency, fft_mag_lin, fft_mag_log from test_spekter order by position")) {
        while (query.next()) {
            lines.push_back(
                {query.value(0).toDouble(), query.value(1).toDouble(), query.value(2).toDouble()});
        }
    }
    return lines;
}

QVariantMap ReadTestRecord() {
    QVariantMap record;
    QSqlQuery query(PalvexDBConn->database());
    if (RunBound(query, "Test record", "select * from test_measurement") && query.next()) {
        const QSqlRecord columns = query.record();
        for (int i = 0; i < columns.count(); ++i) {
            // Field names are lowercased, so lookups do not depend on the case the driver reports.
            // Only the first row is read.
            record.insert(columns.fieldName(i).toLower(), query.value(i));
        }
    }
    return record;
}

}  // namespace palvex
