#pragma once

#include <QDateTime>

#include <cstdint>
#include <memory>

#include "TMuscProfile.h"

namespace palvex {

// One measurement (a row of tulemus) with its series links and its entry.
class TMeasure : public TDBObject {
public:
    TMeasure();

    QDateTime Time;
    QDateTime FirstTime;   // first measurement of the series; list load only
    QDateTime Downloaded;  // list load only
    qint32 Iteration = 0;
    qint64 GraphId = -1;  // -1: no graph
    qint32 Duration = 0;
    bool Valid = false;
    qint32 TapTime = 0;  // list load only
    double Decrement = 0;
    double Stiffness = 0;
    double Frequency = 0;
    double Creep = 0;
    double Relaxation = 0;
    qint32 AccX = 0;
    qint32 AccY = 0;
    qint32 AccZ = 0;
    std::uint8_t Angle = 0;  // direction code of the probe, from the accelerations
    qint64 PersonInProtocolId = -1;
    qint64 PatternInProtocolId = -1;
    qint64 ProfileInPatternId = -1;
    qint64 SeriesId = -1;
    const std::unique_ptr<TMuscProfile> Profile;

    // The template of uitweaks.MeasureCaption filled with D, S, F and the time.
    QString Caption() const override;
    void LoadFromFields(const TMyFieldset& fields) override;
    // A row of the series query: also the list-only fields; any non-zero
    // validity counts as valid; the entry is filled from the object columns.
    void LoadFromSeriesFields(const TMyFieldset& fields);
    int Load(qint64 id) override;
    // Measurements are written by the device download only.
    int Save() override { return dbDone; }
    qint64 Clear() override;

private:
    void readMeasureFields(const TMyFieldset& fields);
};

}  // namespace palvex
