/*
 * Draws the estimation graph from a model built out of the measure list. It plots two mean lines,
 * left and right, each running from the contracted group's mean to the relaxed group's mean. It
 * also draws a dashed rectangle of plus or minus one standard deviation around every group in the
 * model. Decrement is on the bottom axis and frequency on the left. Both tick spacings come from
 * TickInterval, using the model's ranges with base steps of 0.02 and 1.
 */
#include "TfEstimationGraph.h"

#include <QChart>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

using namespace palvex;

namespace {

// These are the base steps handed to TickInterval together with each axis's model range.
constexpr double kDecrementStep = 0.02;
constexpr double kFrequencyStep = 1;

// The colours of the spread rectangles, in group order.
const QColor kRectangleColours[] = {QColor(Qt::red), QColor(Qt::blue), QColor(255, 128, 128),
                                    QColor(128, 128, 255)};

}  // namespace

TfEstimationGraph::TfEstimationGraph(std::shared_ptr<TMeasureList> list, const QString& subjectName,
                                     QWidget* parent)
    : TfChartWindow(QStringLiteral("FEstimationGraph"), parent),
      list_(std::move(list)),
      decrementAxis_(new QValueAxis(this)),
      frequencyAxis_(new QValueAxis(this)) {
    const EstimationGraphModel model = BuildEstimationGraph(*list_, subjectName);
    setWindowTitle(QStringLiteral("Estimation graph"));
    QChart* chart = Chart();
    chart->setTitle(QStringLiteral("         Estimation graph"));

    decrementAxis_->setTitleText(QStringLiteral("Decrement [no unit] "));
    decrementAxis_->setLabelFormat(QStringLiteral("%.2f"));
    decrementAxis_->setTickType(QValueAxis::TicksDynamic);
    decrementAxis_->setTickAnchor(0);
    decrementAxis_->setTickInterval(TickInterval(model.decrementRange, kDecrementStep));
    frequencyAxis_->setTitleText(QStringLiteral("Frequency [Hz]"));
    frequencyAxis_->setLabelFormat(QStringLiteral("%.0f"));
    frequencyAxis_->setTickType(QValueAxis::TicksDynamic);
    frequencyAxis_->setTickAnchor(0);
    frequencyAxis_->setTickInterval(TickInterval(model.frequencyRange, kFrequencyStep));
    chart->addAxis(decrementAxis_, Qt::AlignBottom);
    chart->addAxis(frequencyAxis_, Qt::AlignLeft);

    // The groups are indexed by the eg constants, so each side's contracted and relaxed groups are
    // fetched by position.
    const auto& g = model.groups;
    const auto meanLine = [&](const QString& name, const QColor& colour,
                              const EstimationGroup& contracted, const EstimationGroup& relaxed) {
        auto* series = new QLineSeries(this);
        series->setName(name);
        series->setPointsVisible(true);
        // The contracted mean comes first and the relaxed mean second, and the marks follow the
        // same order through the group codes.
        const std::vector<QPointF> points = {{contracted.decrementMean, contracted.frequencyMean},
                                             {relaxed.decrementMean, relaxed.frequencyMean}};
        series->replace(QList<QPointF>(points.begin(), points.end()));
        chart->addSeries(series);
        // After adding: the chart's theme colours every series it is given.
        series->setColor(colour);
        series->attachAxis(decrementAxis_);
        series->attachAxis(frequencyAxis_);
        // AddMarks takes its colour from the series, which is why it runs after setColor.
        AddMarks(series, points, {contracted.code, relaxed.code});
    };
    meanLine(QStringLiteral("Mean Left"), Qt::red, g[egLeftContracted], g[egLeftRelaxed]);
    meanLine(QStringLiteral("Mean Right"), Qt::blue, g[egRightContracted], g[egRightRelaxed]);

    for (std::size_t i = 0; i < g.size(); ++i) {
        const EstimationGroup& group = g[i];
        // Each rectangle spans the mean plus or minus one standard deviation on both axes. For
        // example, a decrement of 0.9 ± 0.05 with a frequency of 15 ± 1 gives corners from (0.85,
        // 14) to (0.95, 16).
        const double left = group.decrementMean - group.decrementSd;
        const double right = group.decrementMean + group.decrementSd;
        const double bottom = group.frequencyMean - group.frequencySd;
        const double top = group.frequencyMean + group.frequencySd;
        auto* rectangle = new QLineSeries(this);
        rectangle->setName(group.sdTitle);
        // The first corner is repeated at the end to close the outline, so four sides take five
        // points.
        rectangle->replace(QList<QPointF>{
            {left, bottom}, {right, bottom}, {right, top}, {left, top}, {left, bottom}});
        chart->addSeries(rectangle);
        // Colours are picked by the group's position in model.groups.
        QPen pen(kRectangleColours[i]);
        pen.setStyle(Qt::DashLine);
        pen.setWidth(1);
        // The pen is set after addSeries so the chart's theme does not replace it.
        rectangle->setPen(pen);
        rectangle->attachAxis(decrementAxis_);
        rectangle->attachAxis(frequencyAxis_);
    }

    // The ranges are set after every series is attached, so attaching cannot refit them away from
    // the model's bounds.
    decrementAxis_->setRange(model.decrementRange.min, model.decrementRange.max);
    frequencyAxis_->setRange(model.frequencyRange.min, model.frequencyRange.max);
    SetFooter(model.footer, true);
}
