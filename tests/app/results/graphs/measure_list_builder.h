#pragma once

#include <QDateTime>

#include <memory>

#include "TMeasureList.h"

namespace palvex::test {

// A measurement list made in memory, as the results browser hands it over.
struct MeasureRow {
    const char* time;  // "yyyy-MM-dd hh:mm:ss"
    TBisection side;
    TMuscleState state;
    double decrement;
    double frequency;
    double stiffness = 300;
};

inline std::shared_ptr<TMeasureList> makeMeasureList(std::initializer_list<MeasureRow> rows) {
    auto list = std::make_shared<TMeasureList>();
    for (const MeasureRow& row : rows) {
        TMeasure& measure = *list->Measure(list->AddNew() - 1);
        measure.Time =
            QDateTime::fromString(QLatin1String(row.time), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        measure.Profile->Name = QStringLiteral("Longis Cap");
        measure.Profile->Side = row.side;
        measure.Profile->State = row.state;
        measure.Profile->Posture = psSitting;
        measure.Profile->Place = mpSuperior;
        measure.Decrement = row.decrement;
        measure.Frequency = row.frequency;
        measure.Stiffness = row.stiffness;
        measure.Creep = 1.1;
        measure.Relaxation = 20;
    }
    list->RecomputeStats();
    return list;
}

// Both sides relaxed and contracted, one side measured twice in a state, and a
// centre measurement that the estimation leaves out.
inline std::shared_ptr<TMeasureList> makeFourGroupList() {
    return makeMeasureList({
        {"2026-01-05 10:00:00", bLeft, msRelaxed, 1.0, 14},
        {"2026-01-05 10:01:00", bLeft, msRelaxed, 1.2, 16},
        {"2026-01-05 10:02:00", bLeft, msContracted, 1.5, 20},
        {"2026-01-05 10:03:00", bRight, msRelaxed, 1.1, 15},
        {"2026-01-05 10:04:00", bRight, msContracted, 1.6, 22},
        {"2026-01-05 10:05:00", bRight, msContracted, 1.8, 24},
        {"2026-01-05 10:06:00", bCenter, msRelaxed, 9.0, 90},
    });
}

}  // namespace palvex::test
