#pragma once

#include <vector>

#include "TSafeObject.h"

namespace palvex {

class TMeasureList;
using TFloatValues = std::vector<double>;

// Descriptive statistics of one parameter over a list of measurements. The
// standard deviation is the population one (divided by n).
class TRealStatsResult : public TSafeObject {
public:
    explicit TRealStatsResult(const TMeasureList* owner = nullptr)
        : TSafeObject("TRealStatsResult"), owner_(owner) {}

    void Compute(const TFloatValues& values);

    // Mean, "+/-" and the standard deviation, in the shortest general form.
    QString Caption() const override;
    const TMeasureList* Owner() const { return owner_; }
    int Count() const { return count_; }
    double Mean() const { return mean_; }
    double StdDev() const { return stdDev_; }
    double Median() const { return median_; }
    double Min() const { return min_; }
    double Max() const { return max_; }
    // Per cent of the mean.
    double CoefOfVariation() const { return stdDev_ / mean_ * 100; }

private:
    const TMeasureList* owner_;
    int count_ = 0;
    double mean_ = 0;
    double stdDev_ = 0;
    double median_ = 0;
    double min_ = 0;
    double max_ = 0;
};

}  // namespace palvex
