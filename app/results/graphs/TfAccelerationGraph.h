#pragma once

#include "TfChartWindow.h"
#include "graph_requests.h"

class QLineSeries;
class QValueAxis;

// The raw oscillation recorded for one measurement, in mG over milliseconds.
class TfAccelerationGraph : public TfChartWindow {
    Q_OBJECT

public:
    // Loads the result's graph through the program's connection.
    explicit TfAccelerationGraph(const palvex::AccelerationGraphRequest& request,
                                 QWidget* parent = nullptr);

    QLineSeries* Signal() const { return signal_; }

private:
    QLineSeries* signal_;
};
