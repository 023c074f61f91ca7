#pragma once

#include <QProgressDialog>

#include "csv_export.h"

namespace palvex {

// A progress window with Cancel over an export: it appears when the export
// takes longer than half a second and counts the rows written.
class ExportProgressDialog : public QProgressDialog {
    Q_OBJECT

public:
    explicit ExportProgressDialog(QWidget* parent);

    // The export's progress callback; false once the user cancelled.
    ExportProgress Callback();
};

}  // namespace palvex
