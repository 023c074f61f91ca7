#pragma once

#include <memory>

#include "TfChartWindow.h"
#include "estimation_graph_model.h"

class QLineSeries;
class QValueAxis;

// Decrement against frequency: the mean of each side's relaxed and contracted
// measurements and a rectangle of one standard deviation around each group.
// The window owns its measure list.
class TfEstimationGraph : public TfChartWindow {
    Q_OBJECT

public:
    TfEstimationGraph(std::shared_ptr<palvex::TMeasureList> list, const QString& subjectName,
                      QWidget* parent = nullptr);

    QValueAxis* DecrementAxis() const { return decrementAxis_; }
    QValueAxis* FrequencyAxis() const { return frequencyAxis_; }

private:
    std::shared_ptr<palvex::TMeasureList> list_;
    QValueAxis* decrementAxis_;
    QValueAxis* frequencyAxis_;
};
