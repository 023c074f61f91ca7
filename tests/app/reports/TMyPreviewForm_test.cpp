// The report preview and the note dialog, offscreen on the fixture database.
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QTest>

#include <gtest/gtest.h>

#include "DeviceConnection.h"
#include "FakeDeviceLibrary.h"
#include "FakePortEnumerator.h"
#include "RecordingSink.h"
#include "TFResults.h"
#include "TMainForm.h"
#include "TMyPreviewForm.h"
#include "TPersonNote.h"
#include "report_fixture.h"
#include "report_windows.h"
#include "settings.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

// Adds to the report database fixture a laid-out document that is longer than one page and is
// built without any report command.
class ReportPreview : public test::ReportDatabase {
protected:
    // The symmetry report of series 400 with a note long enough for two pages.
    ReportDocument twoPages() {
        // The second argument is the note text; sixty joined lines are what carry the layout onto
        // page 2.
        SymmetryReport report =
            CompileSymmetryReport(400, QStringList(60, "A line of the note").join('\n'));
        return LayOutReport(report);
    }
};

TEST_F(ReportPreview, EachReportOpensFromItsCommand) {
    // Each report is opened with the setting uitweaks.PrintDiagnosis written as 0, and the single
    // page checked below holds in that state.
    ASSERT_TRUE(WriteSetting("uitweaks.PrintDiagnosis", "0"));
    struct Row {
        const char* name;
        std::function<TMyPreviewForm*()> open;
        QString title;
    };
    // Each row pairs a command with the title its first page must show. The multiscan and
    // comparison rows use series 411 and 410 with entry 350, and measurement 430.
    const Row rows[] = {
        {"symmetry", [] { return OpenSymmetryReport(nullptr, 400); }, "Symmetry Report"},
        {"multiscan",
         [] {
             return OpenMultiscanReport(nullptr, {411, 350}, {410, 350});
         },
         "Multiscan Analysis Report"},
        {"comparison",
         [] {
             return OpenComparisonReport(nullptr, MeasurementAsShown(430),
                                         AveragedRowAsShown({411, 350}));
         },
         "Comparison Report"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // QPointer becomes null once the form is destroyed, which lets the test observe what the
        // exit action did.
        QPointer<TMyPreviewForm> preview = row.open();
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->windowTitle(), "Report Preview");
        EXPECT_TRUE(preview->isVisible());
        EXPECT_EQ(preview->PageCount(), 1);
        EXPECT_TRUE(preview->Document().PageTexts(0).contains(row.title));
        preview->exitAction()->trigger();
        // Exit leaves the form for deferred deletion. Sending the posted DeferredDelete events
        // carries it out now, so the pointer is null on the next line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(preview);
    }
}

// The results window asks the main window for its reports; each request opens its preview.
TEST_F(ReportPreview, TheResultsWindowsReportCommandsReachTheirPreviews) {
    ASSERT_TRUE(WriteSetting("uitweaks.PrintDiagnosis", "0"));
    test::FakeDeviceLibrary library;
    test::FakePortEnumerator ports;
    DeviceConnection device(library);
    TMainForm form(device, ports);
    // The results window's signals are emitted directly, so only their connection to the main
    // window's report commands is exercised.
    TFResults* results = form.OpenResults();
    ASSERT_TRUE(results);
    emit results->symmetryReportRequested(400);
    emit results->multiscanReportRequested(411, 350, 410, 350);
    emit results->comparisonReportRequested(MeasurementAsShown(430),
                                            AveragedRowAsShown({411, 350}));
    // The previews are children of the main form, and exactly three means each signal opened one.
    const QList<TMyPreviewForm*> previews = form.findChildren<TMyPreviewForm*>();
    ASSERT_EQ(previews.size(), 3);
    QString pages;
    // The page texts are joined because findChildren promises no order matching the signals, so
    // each title is searched for in the whole text.
    for (const TMyPreviewForm* preview : previews) {
        pages += preview->Document().PageTexts(0).join('\n');
    }
    for (const char* title :
         {"Symmetry Report", "Multiscan Analysis Report", "Comparison Report"}) {
        EXPECT_TRUE(pages.contains(QLatin1String(title))) << title;
    }
}

TEST_F(ReportPreview, AReportThatCannotBeMadeIsExplained) {
    // RecordingSink collects the messages that would be shown to the user, so they can be counted
    // without a dialog.
    test::RecordingSink sink;
    EXPECT_EQ(OpenSymmetryReport(nullptr, 999), nullptr);
    EXPECT_EQ(OpenMultiscanReport(nullptr, {410, 350}, {999, 350}), nullptr);
    // Series 999 does not exist, so each command returns null and shows one message. The multiscan
    // message names the second set because only that set is missing.
    ASSERT_EQ(sink.shown.size(), 2);
    EXPECT_EQ(sink.shown[1],
              "Failed to successfully load the second measurings set from the database!");
}

TEST_F(ReportPreview, PagesAndZoomFollowActionsAndKeys) {
    TMyPreviewForm preview(twoPages());
    // The window is shown and activated because the key clicks below need an active window.
    preview.show();
    preview.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    ASSERT_EQ(preview.PageCount(), 2);
    EXPECT_EQ(preview.StatusText(), "Page 1 of 2");
    EXPECT_FALSE(preview.firstAction()->isEnabled());
    EXPECT_FALSE(preview.previousAction()->isEnabled());
    EXPECT_TRUE(preview.nextAction()->isEnabled());

    // N moves to page 2. On the last page the last-page action is disabled and the page box
    // follows.
    QTest::keyClick(&preview, Qt::Key_N);
    EXPECT_EQ(preview.CurrentPage(), 2);
    EXPECT_FALSE(preview.lastAction()->isEnabled());
    EXPECT_EQ(preview.pageBox()->text(), "2");
    // Ctrl+Home returns to page 1, Shift+E reaches page 2 again, and Ctrl+PageUp comes back to
    // page 1, as the status text shows.
    QTest::keyClick(&preview, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(preview.CurrentPage(), 1);
    QTest::keyClick(&preview, Qt::Key_E, Qt::ShiftModifier);
    EXPECT_EQ(preview.CurrentPage(), 2);
    QTest::keyClick(&preview, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(preview.StatusText(), "Page 1 of 2");

    EXPECT_EQ(preview.Zoom(), 100);
    // Zoom moves by 10 from 100: Plus gives 110, which the box shows with one decimal, and two
    // Minus clicks give 90.
    QTest::keyClick(&preview, Qt::Key_Plus);
    EXPECT_EQ(preview.Zoom(), 110);
    EXPECT_EQ(preview.zoomBox()->text(), "110.0");
    QTest::keyClick(&preview, Qt::Key_Minus);
    QTest::keyClick(&preview, Qt::Key_Minus);
    EXPECT_EQ(preview.Zoom(), 90);
    // At a zoom of one kZoomStep the zoom-out action is disabled; W then raises the zoom above
    // that.
    preview.SetZoom(TMyPreviewForm::kZoomStep);
    EXPECT_FALSE(preview.zoomOutAction()->isEnabled());
    QTest::keyClick(&preview, Qt::Key_W);
    EXPECT_GT(preview.Zoom(), TMyPreviewForm::kZoomStep);

    // Typed page and zoom boxes apply on Enter; letters are refused.
    preview.pageBox()->setFocus();
    preview.pageBox()->selectAll();
    // The x of "2x." is refused, and Return with what remains opens page 2.
    QTest::keyClicks(preview.pageBox(), "2x.");
    QTest::keyClick(preview.pageBox(), Qt::Key_Return);
    EXPECT_EQ(preview.CurrentPage(), 2);
    preview.zoomBox()->setFocus();
    preview.zoomBox()->selectAll();
    // The zoom box takes decimals, and 75.5 is applied as typed rather than moved onto a step of
    // 10.
    QTest::keyClicks(preview.zoomBox(), "75.5");
    QTest::keyClick(preview.zoomBox(), Qt::Key_Return);
    EXPECT_EQ(preview.Zoom(), 75.5);

    preview.setFocus();
    // Escape hides the form; the form lives on the stack here, so visibility is what is checked.
    QTest::keyClick(&preview, Qt::Key_Escape);
    EXPECT_FALSE(preview.isVisible());
}

TEST_F(ReportPreview, SavesPdfAndSnapshotThatOpensAgain) {
    TMyPreviewForm preview(twoPages());
    const QString pdf = folder_.filePath("report.pdf");
    const QString snapshot = folder_.filePath("report.ndr");
    // The file name decides the format: the .pdf file starts with the "%PDF-" signature, and .ndr
    // writes a snapshot.
    ASSERT_TRUE(preview.SaveTo(pdf));
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-");
    ASSERT_TRUE(preview.SaveTo(snapshot));

    // A form on an empty document has no pages, and saving stays disabled until a snapshot is
    // opened.
    TMyPreviewForm reopened(ReportDocument{});
    EXPECT_EQ(reopened.PageCount(), 0);
    EXPECT_FALSE(reopened.saveAction()->isEnabled());
    ASSERT_TRUE(reopened.OpenSnapshot(snapshot));
    EXPECT_EQ(reopened.PageCount(), 2);
    EXPECT_EQ(reopened.Document().PageTexts(1), preview.Document().PageTexts(1));
    EXPECT_TRUE(reopened.windowTitle().endsWith(" - [ report.ndr ]"));

    test::RecordingSink sink;
    // A PDF is not a snapshot, so opening it fails, shows one message and leaves the two loaded
    // pages in place.
    EXPECT_FALSE(reopened.OpenSnapshot(pdf));
    EXPECT_EQ(reopened.PageCount(), 2);
    EXPECT_EQ(sink.shown.size(), 1);
}

TEST_F(ReportPreview, PrintsEveryPage) {
    // With PDF output the printer writes to a file, so printing runs without a device, and the
    // file's existence shows that PrintReport went through.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder_.filePath("printed.pdf"));
    ASSERT_TRUE(PrintReport(twoPages(), printer));
    EXPECT_TRUE(QFile::exists(folder_.filePath("printed.pdf")));
}

TEST_F(ReportPreview, NoteKeepsAChangedDescriptionAsNewProperties) {
    // Counting subject 300's property rows before and after each confirm shows whether a new
    // snapshot was stored.
    const QString countRows = "select count(*) from patsiendiomadused where patsient = 300";
    struct Row {
        const char* name;
        QString typed;
        QString note;
        int newRows;
    };
    // Typed text is trimmed. A description equal to the current one, or an empty memo, adds no
    // row; only a changed description adds one.
    const Row rows[] = {
        {"unchanged description", "  Lower back pain ", "Lower back pain", 0},
        {"empty memo", "   ", "", 0},
        {"changed note", " Calf cramps after running ", "Calf cramps after running", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int before = test::queryRows(path_, countRows).at(0).at(0).toInt();
        TPersonNote dialog;
        // Open loads subject 300's description into the memo. Confirm returns the trimmed text and
        // stores it.
        dialog.Open(300);
        EXPECT_EQ(dialog.windowTitle(), "Description");
        dialog.Memo()->setPlainText(row.typed);
        EXPECT_EQ(dialog.Confirm(), row.note);
        EXPECT_EQ(test::queryRows(path_, countRows).at(0).at(0).toInt(), before + row.newRows);
    }
    // The new row keeps the other properties, the dominant side too.
    EXPECT_EQ(
        test::queryRows(path_,
                        "select kaal, pikkus, BMI, profesioon, dominantside, kirjeldus "
                        "from patsiendiomadused where patsient = 300 order by sisestatud "
                        "desc limit 1")
            .at(0),
        QStringList({"82", "180", "25.3", "Physiotherapist", "2", "Calf cramps after running"}));
}

}  // namespace
}  // namespace palvex
