#pragma once

#include <QDateTime>

#include <array>
#include <memory>

#include "TfChartWindow.h"
#include "parameter_graph_model.h"

class QAbstractAxis;
class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

// One tissue parameter of the measurements of one profile, over real time or
// in list order. The windows opened by one "Graph" command share the list; the
// last one to close frees it.
class TfParameterGraph : public TfChartWindow {
    Q_OBJECT

public:
    TfParameterGraph(palvex::GraphParameter kind, std::shared_ptr<palvex::TMeasureList> list,
                     bool realTime, const QString& subjectName, QWidget* parent = nullptr);

    palvex::GraphParameter Kind() const { return kind_; }
    QLineSeries* Series(int index) const { return series_[static_cast<std::size_t>(index)]; }
    QAbstractAxis* TimeAxis() const;
    QValueAxis* ValueAxis() const { return valueAxis_; }
    QAction* UndoZoomAction() const { return undoZoom_; }

private slots:
    void timeRangeChanged(const QDateTime& min, const QDateTime& max);
    void undoZoom();

private:
    palvex::GraphParameter kind_;
    std::shared_ptr<palvex::TMeasureList> list_;
    std::array<QLineSeries*, palvex::kParameterSeriesCount> series_{};
    QValueAxis* valueAxis_ = nullptr;
    QDateTimeAxis* dateAxis_ = nullptr;
    QValueAxis* indexAxis_ = nullptr;
    QAction* undoZoom_;
    // The look of the time axis before the first zoom, restored by undoing it.
    QString unzoomedFormat_;
    int unzoomedTicks_ = 0;
    bool resetting_ = false;
};
