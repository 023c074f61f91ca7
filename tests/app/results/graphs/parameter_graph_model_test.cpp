// What a parameter graph shows for a list of measurements.
#include <gtest/gtest.h>

#include "measure_list_builder.h"
#include "parameter_graph_model.h"
#include "settings.h"

namespace palvex {
namespace {

using test::makeMeasureList;

// The table covers all six drawn combinations and both unknown-side cases, which map to no series
// and so are never drawn.
TEST(ParameterGraph, SeriesFollowSideAndState) {
    const struct {
        TBisection side;
        TMuscleState state;
        std::optional<int> series;
        const char* title;
    } cases[] = {
        {bLeft, msRelaxed, 0, "Left-Relaxed"},
        {bRight, msRelaxed, 1, "Right-Relaxed"},
        {bLeft, msContracted, 2, "Left-Contracted"},
        {bRight, msContracted, 3, "Right-Contracted"},
        {bCenter, msRelaxed, 4, "Center-Relaxed"},
        {bCenter, msContracted, 5, "Center-Contracted"},
        {bUnknown, msRelaxed, std::nullopt, ""},
        {bUnknown, msContracted, std::nullopt, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.title);
        const auto series = ParameterSeriesIndex(row.side, row.state);
        EXPECT_EQ(series, row.series);
        // Only mapped series have a style, so the unknown rows skip the title lookup.
        if (series) {
            EXPECT_EQ(ParameterSeriesStyles()[static_cast<std::size_t>(*series)].title,
                      QLatin1String(row.title));
        }
    }
    // Center-Relaxed, at index 4, uses RGB 255, 128, 0.
    EXPECT_EQ(ParameterSeriesStyles()[4].color, QColor(255, 128, 0));
}

// The captions come back in the order in which OpenParameterGraphWindows opens the windows.
TEST(ParameterGraph, WindowsOpenInTheirOrder) {
    QStringList captions;
    for (const GraphParameter kind : ParameterWindowOrder()) {
        captions << ParameterInfo(kind).caption;
    }
    EXPECT_EQ(captions,
              QStringList({"Frequency", "Stiffness", "Decrement", "Relaxation", "Creep"}));
}

TEST(ParameterGraph, RealTimeGraphSplitsThePointsAndNamesThem) {
    // Forces the stiffness axis to automatic, so a setting stored by another test cannot change
    // the range.
    WriteSetting(QStringLiteral("uitweaks.StiffnessGraphAxisAutomatic"), QStringLiteral("1"));
    auto list = makeMeasureList({
        {"2026-01-05 10:00:00", bLeft, msRelaxed, 1.0, 15, 300},
        {"2026-01-05 10:10:00", bRight, msRelaxed, 1.1, 16, 350},
        {"2026-01-05 10:20:00", bLeft, msRelaxed, 1.2, 17, 400},
        {"2026-01-05 10:30:00", bUnknown, msRelaxed, 1.3, 18, 500},
    });
    const ParameterGraphModel model = BuildParameterGraph(GraphParameter::Stiffness, *list, true,
                                                          QStringLiteral("Mari Maasikas"));

    EXPECT_EQ(model.windowCaption, QStringLiteral("Stiffness - Mari Maasikas"));
    EXPECT_EQ(model.chartTitle, QStringLiteral("            Dynamic Stiffness [N/m]"));
    EXPECT_EQ(model.valueAxisTitle, QStringLiteral("Stiffness [N/m]"));
    EXPECT_EQ(model.timeAxisTitle, QStringLiteral("\nTime"));
    // The readings span 30 minutes, which is less than a day, so the seconds show.
    EXPECT_EQ(model.timeFormat, QStringLiteral("dd.MM.yy hh:mm:ss"));
    EXPECT_FALSE(model.marksVisible);
    // The statistics take every measurement, also the one that is not drawn.
    EXPECT_DOUBLE_EQ(model.valueRange.min, 279);
    // Worked: 300 × 0.93 = 279 and 500 × 1.07 = 535, where the 500 comes from the unknown-side
    // reading.
    EXPECT_DOUBLE_EQ(model.valueRange.max, 535);

    ASSERT_EQ(model.series[0].size(), 2u);
    ASSERT_EQ(model.series[1].size(), 1u);
    // Only the series that received points are active.
    EXPECT_EQ(model.active, (std::array<bool, 6>{true, true, false, false, false, false}));
    // series[0][1] is the third reading (400 N/m), and its x is its time in milliseconds since the
    // epoch.
    EXPECT_DOUBLE_EQ(model.series[0][1].y, 400);
    EXPECT_DOUBLE_EQ(model.series[0][1].x,
                     static_cast<double>(list->Measure(2)->Time.toMSecsSinceEpoch()));
    // Point labels put the date, with a two-digit year, and the time on separate lines.
    EXPECT_EQ(model.series[1][0].label, QStringLiteral("05.01.26\n10:10:00"));

    EXPECT_EQ(model.footer,
              QStringList({"Name:  Mari Maasikas", "Object: Longis Cap [Sitting, Superior]",
                           "From:   05.01.2026 10:00 to 05.01.2026 10:30"}));
}

TEST(ParameterGraph, IndexScaleUsesPositionsAndManualAxes) {
    // The decrement axis is switched to manual only while the model is built, and set back to
    // automatic at once.
    WriteSetting(QStringLiteral("uitweaks.DecrementGraphAxisAutomatic"), QStringLiteral("0"));
    auto list = makeMeasureList({
        {"2026-01-05 10:00:00", bLeft, msContracted, 1.0, 15},
        {"2026-01-12 10:00:00", bCenter, msContracted, 1.4, 16},
    });
    const ParameterGraphModel model =
        BuildParameterGraph(GraphParameter::Decrement, *list, false, QStringLiteral("X"));
    WriteSetting(QStringLiteral("uitweaks.DecrementGraphAxisAutomatic"), QStringLiteral("1"));

    EXPECT_EQ(model.timeAxisTitle, QStringLiteral("\nIndex"));
    EXPECT_TRUE(model.marksVisible);
    // The two readings sit at positions 0 and 1, and the range adds 0.1 on each side.
    EXPECT_DOUBLE_EQ(model.indexRange.min, -0.1);
    EXPECT_DOUBLE_EQ(model.indexRange.max, 1.1);
    EXPECT_DOUBLE_EQ(model.valueRange.min, 0.8);  // the default "0,8"
    EXPECT_DOUBLE_EQ(model.valueRange.max, 2);
    EXPECT_EQ(model.valueDecimals, 2);
    // Left-Contracted (2) and Center-Contracted (5) get one point each; x is the list position, so
    // the centre reading lands at 1.
    ASSERT_EQ(model.series[2].size(), 1u);
    ASSERT_EQ(model.series[5].size(), 1u);
    EXPECT_DOUBLE_EQ(model.series[5][0].x, 1);
    EXPECT_DOUBLE_EQ(model.series[5][0].y, 1.4);
    // The From line uses the first and last times with a four-digit year.
    EXPECT_EQ(model.footer.at(2), QStringLiteral("From:   05.01.2026 10:00 to 12.01.2026 10:00"));
}

}  // namespace
}  // namespace palvex
