/*
 * Turns a report request into an open preview. The compile callback builds the report under a wait
 * cursor. When the setting asks for it, the diagnosis note is requested and padded. The laid-out
 * document then goes into a new preview window that deletes itself on close. A report error raised
 * while compiling is logged, and the caller gets null.
 */
#include "report_windows.h"

#include <QApplication>

#include "TMyPreviewForm.h"
#include "TPersonNote.h"
#include "log_message.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

// Compiles the report, asks for the note and shows the preview.
template <class Compile>
TMyPreviewForm* openReport(QWidget* parent, Compile compile) {
    // The cursor is scoped to the compile call only, so it is restored before the note dialog
    // opens and also when compile throws.
    struct WaitCursor {
        WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    };
    try {
        auto report = [&compile] {
            const WaitCursor wait;
            return compile();
        }();
        if (ReadSetting(keys::uitweaks::PrintDiagnosis) == QLatin1String("1")) {
            QString note;
            // The note dialog needs the subject id, which only the compiled header carries, so it
            // is asked for after compiling.
            if (!TPersonNote::Ask(report.Header.Subject.Id, note, parent)) {
                return nullptr;
            }
            report.Header.Note = CompleteNote(note);
        }
        LogReport(QStringLiteral("Executing a ") + report.Header.Title() +
                  QStringLiteral(" Report"));
        auto* preview = new TMyPreviewForm(LayOutReport(report), parent);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->setWindowModality(Qt::WindowModal);
        preview->showMaximized();
        return preview;
    } catch (const EMyRepError& error) {
        LogReport(QStringLiteral("Data compilation failed! Engine said: ") + error.Message());
        LogMessage(error.Message(), mlApp, mmInf);
        return nullptr;
    }
}

}  // namespace

TMyPreviewForm* OpenSymmetryReport(QWidget* parent, qint64 seriesId) {
    return openReport(parent, [seriesId] { return CompileSymmetryReport(seriesId, {}); });
}

TMyPreviewForm* OpenMultiscanReport(QWidget* parent, SeriesEntry a, SeriesEntry b) {
    return openReport(parent, [a, b] { return CompileMultiscanReport(a, b, {}); });
}

TMyPreviewForm* OpenComparisonReport(QWidget* parent, const ComparedValues& reference,
                                     const ComparedValues& current) {
    // Capturing by reference holds because openReport runs compile before it returns.
    return openReport(
        parent, [&reference, &current] { return CompileComparisonReport(reference, current, {}); });
}

}  // namespace palvex
