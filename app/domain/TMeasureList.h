#pragma once

#include <array>

#include "TDBObjectList.h"
#include "TMeasure.h"
#include "TRealStatsResult.h"

namespace palvex {

// The measurements of one series with the statistics of each parameter over
// all of them (valid or not).
class TMeasureList : public TDBObjectList {
public:
    // The parameters in the order of their statistics.
    enum Parameter { Decrement, Frequency, Stiffness, Creep, Relaxation, AccX, AccY, AccZ };

    TMeasureList();

    // Appends a fresh measure: the new count.
    int AddNew();
    TMeasure* Measure(int index) const { return static_cast<TMeasure*>(Item(index)); }

    // Loads the live measurements of a series in time order, all entries when
    // profileInPatternId is 0; recomputes the statistics. The count of items.
    int LoadSeries(bool clear, qint64 profileInPatternId, qint64 seriesId);
    void RecomputeStats();
    const TRealStatsResult& Stats(Parameter parameter) const { return stats_[parameter]; }

private:
    std::array<TRealStatsResult, 8> stats_;
};

}  // namespace palvex
