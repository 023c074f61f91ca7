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

}  // namespace palvex::test
