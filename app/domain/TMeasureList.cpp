/*
 * Holds the measurements of one series and keeps eight TRealStatsResult objects, one per
 * parameter, in the order of the Parameter enum. LoadSeries fills the list from the series query
 * and then calls RecomputeStats. RecomputeStats gathers each parameter's values across all items
 * and recomputes every statistic from scratch.
 */
#include "TMeasureList.h"

#include "data_module.h"
#include "log_message.h"

namespace palvex {

TMeasureList::TMeasureList()
    : TDBObjectList(QStringLiteral("tulemus"), nullptr, "TMeasureList"),
      stats_{TRealStatsResult(this), TRealStatsResult(this), TRealStatsResult(this),
             TRealStatsResult(this), TRealStatsResult(this), TRealStatsResult(this),
             TRealStatsResult(this), TRealStatsResult(this)} {}

int TMeasureList::AddNew() {
    Add(std::make_unique<TMeasure>());
    // The count is taken after appending, so the new item's index is the result minus one.
    return Count();
}

int TMeasureList::LoadSeries(bool clear, qint64 profileInPatternId, qint64 seriesId) {
    LogMessage(QStringLiteral("Loading measures of series (id = %1)").arg(seriesId), mlRead);
    if (clear) {
        Clear();
    }
    TMySelectQuery& query = SelectQuery();
    // profileInPatternId is bound twice, because the series query takes it in two places.
    if (query.Open(SeriesQuery(), {seriesId, profileInPatternId, profileInPatternId})) {
        while (query.Next()) {
            Measure(AddNew() - 1)->LoadFromSeriesFields(query.Fields());
        }
    }
    // The query is closed whether or not Open succeeded. Statistics are recomputed even then, so
    // an empty list sets them all to zero.
    query.Close();
    RecomputeStats();
    return Count();
}

void TMeasureList::RecomputeStats() {
    std::array<TFloatValues, 8> values;
    for (int i = 0; i < Count(); ++i) {
        const TMeasure& m = *Measure(i);
        // The order of this row must follow the Parameter enum, because stats_[p] is later read by
        // that enum. Swapping, say, Frequency and Decrement here would mislabel both statistics.
        const double row[] = {m.Decrement,
                              m.Frequency,
                              m.Stiffness,
                              m.Creep,
                              m.Relaxation,
                              static_cast<double>(m.AccX),
                              static_cast<double>(m.AccY),
                              static_cast<double>(m.AccZ)};
        for (std::size_t p = 0; p < values.size(); ++p) {
            values[p].push_back(row[p]);
        }
    }
    for (std::size_t p = 0; p < values.size(); ++p) {
        stats_[p].Compute(values[p]);
    }
}

}  // namespace palvex
