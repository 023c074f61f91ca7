/*
 * Shows a progress window with a busy indicator (range 0 to 0) while an export runs. Its callback
 * shows the row count, processes pending events so that a Cancel click registers, and reports
 * whether to go on. The callback captures the dialog, so it must not run after the dialog is
 * destroyed.
 */
#include "export_progress.h"

#include <QCoreApplication>

namespace palvex {

namespace {
constexpr int kShowAfterMs = 500;
}

ExportProgressDialog::ExportProgressDialog(QWidget* parent)
    : QProgressDialog(tr("Exporting..."), tr("Cancel"), 0, 0, parent) {
    setObjectName(QStringLiteral("fExportProgress"));
    setWindowTitle(tr("Export"));
    setWindowModality(Qt::WindowModal);
    setMinimumDuration(kShowAfterMs);
    setAutoReset(false);
    setValue(0);
}

ExportProgress ExportProgressDialog::Callback() {
    return [this](qint64 rows) {
        setLabelText(tr("%1 rows written").arg(rows));
        setValue(0);
        QCoreApplication::processEvents();
        return !wasCanceled();
    };
}

}  // namespace palvex
