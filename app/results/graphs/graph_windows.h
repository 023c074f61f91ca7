#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "graph_choice.h"
#include "graph_requests.h"

class QMdiArea;
class QWidget;
class TfAccelerationGraph;
class TfEstimationGraph;
class TfParameterGraph;

namespace palvex {

class TMeasureList;

// The graph windows as the results browser starts them. Each window becomes a
// child of the MDI area (a top-level window when there is none) and frees
// itself when closed.

// Asks for the parameters in "Measuring graph", then opens one window per
// ticked parameter; all share the list. Nothing opens on Cancel.
void OpenParameterGraphs(QMdiArea* area, std::shared_ptr<TMeasureList> list,
                         const QString& subjectName);
// The same without the dialog, for a given choice: the windows opened.
std::vector<TfParameterGraph*> OpenParameterGraphWindows(QMdiArea* area,
                                                         std::shared_ptr<TMeasureList> list,
                                                         const QString& subjectName,
                                                         const GraphChoice& choice);
TfEstimationGraph* OpenEstimationGraph(QMdiArea* area, std::shared_ptr<TMeasureList> list,
                                       const QString& subjectName);
TfAccelerationGraph* OpenAccelerationGraph(QMdiArea* area, const AccelerationGraphRequest& request);
// Asks for a file and writes the result's signal to it; false when cancelled
// or failed (the failure is shown to the user).
bool ExportAccelerationSignal(QWidget* parent, const AccelerationGraphRequest& request);

}  // namespace palvex
