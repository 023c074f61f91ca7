#pragma once

#include <QtGlobal>

#include "report_compile.h"

class QWidget;
class TMyPreviewForm;

// The report commands of the results window: each asks for the diagnosis note
// when uitweaks.PrintDiagnosis is "1" (cancelling ends the command), compiles
// the report and opens its preview, window-modal over the parent, deleted on
// close. Null when cancelled or when the report could not be made (the user
// has then been told why).
namespace palvex {

TMyPreviewForm* OpenSymmetryReport(QWidget* parent, qint64 seriesId);
TMyPreviewForm* OpenMultiscanReport(QWidget* parent, SeriesEntry a, SeriesEntry b);
// Reference and current as the results grid shows them (detailed or averaged).
TMyPreviewForm* OpenComparisonReport(QWidget* parent, const ComparedValues& reference,
                                     const ComparedValues& current);

}  // namespace palvex
