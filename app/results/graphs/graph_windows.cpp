/*
 * Opens the graph windows for the results browser and runs the acceleration export from a file
 * dialog. Every window goes through shown, which adds it to the MDI area when one is given and
 * then shows it. The parameter path first runs the graph properties dialog and hands its choice to
 * OpenParameterGraphWindows.
 */
#include "graph_windows.h"

#include <QApplication>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "TfAccelerationGraph.h"
#include "TfEstimationGraph.h"
#include "TfGraphProperties.h"
#include "TfParameterGraph.h"
#include "acceleration_signal.h"
#include "log_message.h"

namespace palvex {
namespace {

template <class Window>
Window* shown(QMdiArea* area, Window* window) {
    // Without an area, the window is shown on its own and this code sets no WA_DeleteOnClose. With
    // an area, the attribute goes on the sub-window that wraps it.
    if (area) {
        area->addSubWindow(window)->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    return window;
}

}  // namespace

void OpenParameterGraphs(QMdiArea* area, std::shared_ptr<TMeasureList> list,
                         const QString& subjectName) {
    TfGraphProperties dialog(area);
    // The dialog is modal, and its choice is read only after Accept.
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    OpenParameterGraphWindows(area, std::move(list), subjectName, dialog.Choice());
}

std::vector<TfParameterGraph*> OpenParameterGraphWindows(QMdiArea* area,
                                                         std::shared_ptr<TMeasureList> list,
                                                         const QString& subjectName,
                                                         const GraphChoice& choice) {
    std::vector<TfParameterGraph*> windows;
    for (const GraphParameter kind : choice.Parameters()) {
        windows.push_back(
            shown(area, new TfParameterGraph(kind, list, choice.realTime, subjectName)));
    }
    return windows;
}

TfEstimationGraph* OpenEstimationGraph(QMdiArea* area, std::shared_ptr<TMeasureList> list,
                                       const QString& subjectName) {
    return shown(area, new TfEstimationGraph(std::move(list), subjectName));
}

TfAccelerationGraph* OpenAccelerationGraph(QMdiArea* area,
                                           const AccelerationGraphRequest& request) {
    return shown(area, new TfAccelerationGraph(request));
}

bool ExportAccelerationSignal(QWidget* parent, const AccelerationGraphRequest& request) {
    const QString path = QFileDialog::getSaveFileName(
        parent, QStringLiteral("Export file"), QString(),
        QStringLiteral("CSV (*.csv);;Text files (*.txt);;All files (*.*)"));
    // An empty path means the file dialog was cancelled, and nothing is written.
    if (path.isEmpty()) {
        return false;
    }
    // The wait cursor covers both loading and writing. It is restored before a failure is logged,
    // so the message does not appear under the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool written = WriteAccelerationExport(request.resultId, path, &error);
    QApplication::restoreOverrideCursor();
    if (!written) {
        LogMessage(error, mlApp, mmErr);
    }
    return written;
}

}  // namespace palvex
