/*
 * Shows one parameter's graph window. It builds a model from the shared measure list and plots one
 * line series per style slot against a value axis and a bottom axis, which is a date-time axis in
 * real-time mode and an index axis otherwise. Series the model marks inactive are hidden along
 * with their legend entries, and marks are added only when the model asks for them. After a
 * rubber-band zoom, timeRangeChanged retunes the date axis's format and tick count. undoZoom
 * resets the zoom and restores the look saved at construction, and resetting_ keeps the slot from
 * reacting while it does so.
 */
#include "TfParameterGraph.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

using namespace palvex;

namespace {

constexpr int kAutomaticTimeTicks = 5;
constexpr int kMostDailyTicks = 12;

// For example, 2 decimals give "%.2f".
QString printfFormat(int decimals) {
    return QStringLiteral("%.") + QString::number(decimals) + QLatin1Char('f');
}

}  // namespace

TfParameterGraph::TfParameterGraph(GraphParameter kind, std::shared_ptr<TMeasureList> list,
                                   bool realTime, const QString& subjectName, QWidget* parent)
    : TfChartWindow(QStringLiteral("FParameterGraph"), parent),
      kind_(kind),
      list_(std::move(list)),
      undoZoom_(new QAction(QStringLiteral("Undo zoom"), this)) {
    const ParameterGraphModel model = BuildParameterGraph(kind, *list_, realTime, subjectName);
    setWindowTitle(model.windowCaption);
    QChart* chart = Chart();
    chart->setTitle(model.chartTitle);
    ChartView()->setRubberBand(QChartView::RectangleRubberBand);

    valueAxis_ = new QValueAxis(this);
    valueAxis_->setTitleText(model.valueAxisTitle);
    valueAxis_->setTickType(QValueAxis::TicksDynamic);
    valueAxis_->setTickAnchor(0);
    valueAxis_->setTickInterval(model.valueTickInterval);
    valueAxis_->setLabelFormat(printfFormat(model.valueDecimals));
    chart->addAxis(valueAxis_, Qt::AlignLeft);

    // Exactly one of dateAxis_ and indexAxis_ is created; the other stays null, and the code below
    // checks which one exists.
    QAbstractAxis* bottom = nullptr;
    if (realTime) {
        dateAxis_ = new QDateTimeAxis(this);
        dateAxis_->setFormat(model.timeFormat);
        dateAxis_->setTickCount(kAutomaticTimeTicks);
        bottom = dateAxis_;
    } else {
        indexAxis_ = new QValueAxis(this);
        indexAxis_->setTickType(QValueAxis::TicksDynamic);
        indexAxis_->setTickAnchor(0);
        indexAxis_->setTickInterval(TickInterval(model.indexRange, 1));
        indexAxis_->setLabelFormat(QStringLiteral("%.0f"));
        bottom = indexAxis_;
    }
    bottom->setTitleText(model.timeAxisTitle);
    chart->addAxis(bottom, Qt::AlignBottom);

    const auto& styles = ParameterSeriesStyles();
    // The same index s picks the style, the model's points and the model's active flag for each
    // slot.
    for (std::size_t s = 0; s < series_.size(); ++s) {
        auto* series = new QLineSeries(this);
        series->setName(styles[s].title);
        series->setPointsVisible(true);
        QList<QPointF> points;
        std::vector<QPointF> marked;
        QStringList labels;
        for (const GraphPoint& point : model.series[s]) {
            // The same points go into the series and into the marks list, with the labels kept in
            // step so that point i gets label i.
            points.append({point.x, point.y});
            marked.emplace_back(point.x, point.y);
            labels << point.label;
        }
        series->replace(points);
        chart->addSeries(series);
        // After adding: the chart's theme colours every series it is given.
        series->setColor(styles[s].color);
        series->attachAxis(bottom);
        series->attachAxis(valueAxis_);
        series->setVisible(model.active[s]);
        // A hidden series keeps no entry in the legend.
        for (auto* marker : chart->legend()->markers(series)) {
            marker->setVisible(model.active[s]);
        }
        if (model.marksVisible) {
            // This runs after setColor so the marks take the series' final colour.
            AddMarks(series, marked, labels);
        }
        series_[s] = series;
    }
    // Ranges are set once every series is attached, which would refit them.
    valueAxis_->setRange(model.valueRange.min, model.valueRange.max);
    // The date range is applied only when it is valid and its end is strictly later than its
    // start. A single measurement, where min equals max, leaves the axis as attaching set it.
    if (dateAxis_ && model.timeRange.min.isValid() && model.timeRange.max > model.timeRange.min) {
        dateAxis_->setRange(model.timeRange.min, model.timeRange.max);
    }
    if (indexAxis_) {
        indexAxis_->setRange(model.indexRange.min, model.indexRange.max);
    }
    // The signal is connected only after the initial ranges are set, so setting them does not
    // trigger the zoomed look.
    if (dateAxis_) {
        connect(dateAxis_, &QDateTimeAxis::rangeChanged, this, &TfParameterGraph::timeRangeChanged);
    }
    SetFooter(model.footer);

    undoZoom_->setShortcut(QKeySequence::Undo);
    undoZoom_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    undoZoom_->setStatusTip(QStringLiteral("Show the whole graph again"));
    connect(undoZoom_, &QAction::triggered, this, &TfParameterGraph::undoZoom);
    addAction(undoZoom_);
    // The format and tick count saved here are the ones set when the date axis was built, and
    // undoZoom restores them.
    if (dateAxis_) {
        unzoomedFormat_ = dateAxis_->format();
        unzoomedTicks_ = dateAxis_->tickCount();
    }
}

QAbstractAxis* TfParameterGraph::TimeAxis() const {
    // This returns whichever bottom axis was created.
    return dateAxis_ ? static_cast<QAbstractAxis*>(dateAxis_) : indexAxis_;
}

void TfParameterGraph::timeRangeChanged(const QDateTime& min, const QDateTime& max) {
    if (resetting_) {
        return;
    }
    const ZoomedTimeAxis look = TimeAxisForZoom(min, max);
    dateAxis_->setFormat(look.format);
    if (look.dailyTicks) {
        // Daily ticks are the day count plus one, clamped between 2 and 12. A zoom within one day
        // gives 2 ticks, 3 days give 4, and 30 days give 12.
        const qint64 days = min.daysTo(max);
        dateAxis_->setTickCount(static_cast<int>(std::clamp<qint64>(days + 1, 2, kMostDailyTicks)));
    } else {
        dateAxis_->setTickCount(kAutomaticTimeTicks);
    }
}

void TfParameterGraph::undoZoom() {
    // zoomReset changes the axis range, which emits rangeChanged. The flag makes timeRangeChanged
    // ignore that signal so the saved look is applied here instead.
    resetting_ = true;
    Chart()->zoomReset();
    if (dateAxis_) {
        dateAxis_->setFormat(unzoomedFormat_);
        dateAxis_->setTickCount(unzoomedTicks_);
    }
    resetting_ = false;
}
