/*
 * Builds the acceleration-signal window for one result. It loads the result's graph, plots its
 * points as a single line against a time axis and a value axis, and writes the request's footer
 * texts in fixed pitch. The axis ranges and ticks are set only when there are points; otherwise
 * the axes keep whatever the chart gives them.
 */
#include "TfAccelerationGraph.h"

#include <QChart>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

#include "acceleration_signal.h"

using namespace palvex;

namespace {

constexpr double kTimeTickMs = 50;

}  // namespace

TfAccelerationGraph::TfAccelerationGraph(const AccelerationGraphRequest& request, QWidget* parent)
    : TfChartWindow(QStringLiteral("FAccelerationGraph"), parent), signal_(new QLineSeries(this)) {
    setWindowTitle(QStringLiteral("Acceleration signal"));
    QChart* chart = Chart();
    chart->setTitle(QStringLiteral("\nAcceleration raw signal\n"));
    chart->legend()->hide();

    auto* timeAxis = new QValueAxis(this);
    timeAxis->setTitleText(QStringLiteral("Sampling time (ms)"));
    timeAxis->setLabelFormat(QStringLiteral("%.0f"));
    auto* valueAxis = new QValueAxis(this);
    valueAxis->setTitleText(QStringLiteral("Acceleration (mG)"));
    valueAxis->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(timeAxis, Qt::AlignBottom);
    chart->addAxis(valueAxis, Qt::AlignLeft);

    signal_->setName(QStringLiteral("AccGraph"));
    const auto graph = LoadResultGraph(request.resultId);
    // When no graph is loaded, the series stays empty and the range setup below is skipped.
    const std::vector<QPointF> points = graph ? AccelerationPoints(*graph) : std::vector<QPointF>{};
    signal_->replace(QList<QPointF>(points.begin(), points.end()));
    chart->addSeries(signal_);
    signal_->attachAxis(timeAxis);
    signal_->attachAxis(valueAxis);
    if (!points.empty()) {
        const auto [lowest, highest] =
            std::minmax_element(points.begin(), points.end(),
                                [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
        // The margin is 5 % of the value span, but at least 1, so a flat signal still gets a range
        // that is not empty. For example, values from -200 to 300 give a span of 500 and a margin
        // of 25, so the range is -225 to 325. A flat signal at 100 gives a margin of 1, so the
        // range is 99 to 101.
        const double margin = std::max(1.0, (highest->y() - lowest->y()) * 0.05);
        timeAxis->setRange(points.front().x(), points.back().x());
        timeAxis->setTickType(QValueAxis::TicksDynamic);
        // Ticks are anchored at 0 and spaced every 50 ms, so the labels fall on multiples of 50
        // wherever the signal starts.
        timeAxis->setTickAnchor(0);
        timeAxis->setTickInterval(kTimeTickMs);
        valueAxis->setRange(lowest->y() - margin, highest->y() + margin);
        // This may widen the padded range so that the ticks land on round values.
        valueAxis->applyNiceNumbers();
    }
    SetFooter(AccelerationFooter(request), true);
}
