// The graph windows offscreen: titles, series, footers, the properties dialog
// and the sharing of the measure list.
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTimeAxis>
#include <QFileInfo>
#include <QImageReader>
#include <QLineSeries>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QValueAxis>

#include <gtest/gtest.h>

#include "TMyBase.h"
#include "TfAccelerationGraph.h"
#include "TfEstimationGraph.h"
#include "TfGraphProperties.h"
#include "TfParameterGraph.h"
#include "graph_windows.h"
#include "measure_list_builder.h"
#include "settings.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

using test::makeMeasureList;

std::shared_ptr<TMeasureList> weekOfMeasurements() {
    return makeMeasureList({
        {"2026-01-05 10:00:00", bLeft, msRelaxed, 1.0, 14},
        {"2026-01-06 10:00:00", bRight, msRelaxed, 1.1, 15},
        {"2026-01-12 10:00:00", bLeft, msRelaxed, 1.2, 16},
    });
}

// Collects only visible series, because the parameter window creates every side-and-state series
// whether or not it has points.
QStringList visibleSeries(const QChart* chart) {
    QStringList names;
    for (const QAbstractSeries* series : chart->series()) {
        if (series->isVisible()) {
            names << series->name();
        }
    }
    return names;
}

// Each box starts from its stored setting. The first loop flips every box, OK writes "0" or "1"
// under the matching key, and the second loop puts the defaults back so later tests, such as the
// graph command test, find the default choice.
TEST(GraphPropertiesDialog, ShowsTheStoredChoiceAndWritesItBack) {
    TfGraphProperties dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Measuring graph"));
    const struct {
        const char* box;
        bool tickedByDefault;
        const char* key;
    } boxes[] = {
        {"&Decrement", true, "uitweaks.CheckDecrGraph"},
        {"&Frequency", true, "uitweaks.CheckFreqGraph"},
        {"&Stiffness", true, "uitweaks.CheckStifGraph"},
        {"&Relaxation", false, "uitweaks.CheckRelaxGraph"},
        {"&Creep", false, "uitweaks.CheckCreepGraph"},
        {"&Real time scale", true, "uitweaks.GraphsRealTimeScale"},
    };
    for (const auto& row : boxes) {
        SCOPED_TRACE(row.box);
        QCheckBox* box = dialog.Box(QLatin1String(row.box));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->isChecked(), row.tickedByDefault);
        // Flipping every box still leaves Relaxation and Creep ticked, so OK stays enabled.
        box->setChecked(!row.tickedByDefault);
    }
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    for (const auto& row : boxes) {
        SCOPED_TRACE(row.box);
        EXPECT_EQ(ReadSetting(QLatin1String(row.key)),
                  row.tickedByDefault ? QStringLiteral("0") : QStringLiteral("1"));
        WriteSetting(QLatin1String(row.key),
                     row.tickedByDefault ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// Only the five parameter boxes are cleared; the real-time box does not count, so OK stays
// disabled until any parameter is ticked again.
TEST(GraphPropertiesDialog, OkNeedsATickedParameter) {
    TfGraphProperties dialog;
    for (const char* text : {"&Decrement", "&Frequency", "&Stiffness", "&Relaxation", "&Creep"}) {
        dialog.Box(QLatin1String(text))->setChecked(false);
    }
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    dialog.Box(QStringLiteral("&Creep"))->setChecked(true);
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
}

TEST(ParameterGraphWindow, RealTimeGraphShowsTheUsedSeriesAndTheFooter) {
    TfParameterGraph window(GraphParameter::Frequency, weekOfMeasurements(), true,
                            QStringLiteral("Mari Maasikas"));
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Frequency - Mari Maasikas"));
    EXPECT_EQ(window.Chart()->title(), QStringLiteral("            Oscillation Frequency [Hz]"));
    // All six side-and-state series exist, but only the two with points are visible.
    EXPECT_EQ(window.Chart()->series().size(), 6);
    EXPECT_EQ(visibleSeries(window.Chart()), QStringList({"Left-Relaxed", "Right-Relaxed"}));
    // Series 0 is Left-Relaxed and holds the two left readings, drawn in red.
    EXPECT_EQ(window.Series(0)->count(), 2);
    EXPECT_EQ(window.Series(0)->color(), QColor(Qt::red));
    EXPECT_EQ(window.Series(3)->color(), QColor(Qt::black));
    // The real-time scale shows no marks; the index graph below shows one per measurement.
    EXPECT_EQ(window.MarkCount(), 0);
    EXPECT_EQ(window.FooterText(), QStringLiteral("Name:  Mari Maasikas\nObject: Longis Cap "
                                                  "[Sitting, Superior]\nFrom:   05.01.2026 10:00 "
                                                  "to 12.01.2026 10:00"));
    auto* time = qobject_cast<QDateTimeAxis*>(window.TimeAxis());
    ASSERT_TRUE(time);
    // The readings span seven days, so the axis shows dates without seconds.
    EXPECT_EQ(time->format(), QStringLiteral("dd.MM.yy"));
    EXPECT_EQ(time->titleText(), QStringLiteral("\nTime"));
    // The automatic widening gives 14 × 0.93 = 13.02 and 16 × 1.07 = 17.12.
    EXPECT_NEAR(window.ValueAxis()->min(), 14 * 0.93, 1e-9);
    EXPECT_NEAR(window.ValueAxis()->max(), 16 * 1.07, 1e-9);

    // Zooming into one afternoon shows the seconds; undoing the zoom restores the dates.
    time->setRange(QDateTime(QDate(2026, 1, 6), QTime(9, 0)),
                   QDateTime(QDate(2026, 1, 6), QTime(11, 0)));
    // Changing the axis range re-chooses the format; two hours are less than a day, so the seconds
    // appear.
    EXPECT_EQ(time->format(), QStringLiteral("dd.MM.yy hh:mm:ss"));
    window.UndoZoomAction()->trigger();
    EXPECT_EQ(time->format(), QStringLiteral("dd.MM.yy"));
}

// false selects the index scale, where x is a measurement's position in the list.
TEST(ParameterGraphWindow, IndexGraphShowsMarks) {
    TfParameterGraph window(GraphParameter::Decrement, weekOfMeasurements(), false,
                            QStringLiteral("Mari"));
    EXPECT_EQ(window.TimeAxis()->titleText(), QStringLiteral("\nIndex"));
    EXPECT_EQ(window.MarkCount(), 3);
    // The right reading is second in the list, so its x is its list position 1, not 0 within its
    // own series.
    EXPECT_EQ(window.Series(1)->at(0), QPointF(1, 1.1));
}

// The list is moved into the call, which leaves the weak pointer as the only outside observer; it
// expires only once every window holding the list has been destroyed.
TEST(ParameterGraphWindow, WindowsOfOneCommandShareTheList) {
    auto list = weekOfMeasurements();
    std::weak_ptr<TMeasureList> watched = list;
    GraphChoice choice;
    // The ticked parameters open in window order, not in the order they are set here.
    choice.stiffness = choice.creep = choice.frequency = true;
    auto windows =
        OpenParameterGraphWindows(nullptr, std::move(list), QStringLiteral("Mari"), choice);
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[0]->Kind(), GraphParameter::Frequency);
    EXPECT_EQ(windows[1]->Kind(), GraphParameter::Stiffness);
    EXPECT_EQ(windows[2]->Kind(), GraphParameter::Creep);
    windows[0]->close();
    windows[1]->close();
    // Delivers pending deferred deletions, so any window that closing scheduled for deletion is
    // destroyed before the list's lifetime is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(watched.expired());
    windows[2]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.expired());
}

// Answers the "Measuring graph" dialog once it runs modally.
void answerGraphProperties(bool ok) {
    // A zero-delay timer fires only once an event loop runs, which here is the modal dialog's loop
    // inside OpenParameterGraphs, so it must be armed before that call. A failing ASSERT_TRUE
    // returns only from the lambda.
    QTimer::singleShot(0, [ok] {
        auto* dialog = qobject_cast<TfGraphProperties*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        ok ? dialog->OkButton()->click() : dialog->reject();
    });
}

TEST(ParameterGraphWindow, GraphCommandAsksFirstAndOpensTheTickedParameters) {
    QMdiArea area;
    // Rejecting the dialog opens no sub-windows.
    answerGraphProperties(false);
    OpenParameterGraphs(&area, weekOfMeasurements(), QStringLiteral("Mari"));
    EXPECT_TRUE(area.subWindowList().isEmpty());

    // With OK, the default ticks (decrement, frequency and stiffness) open in window order, which
    // puts Decrement last.
    answerGraphProperties(true);
    OpenParameterGraphs(&area, weekOfMeasurements(), QStringLiteral("Mari"));
    QStringList titles;
    for (const QMdiSubWindow* sub : area.subWindowList(QMdiArea::CreationOrder)) {
        titles << sub->widget()->windowTitle();
    }
    EXPECT_EQ(titles, QStringList({"Frequency - Mari", "Stiffness - Mari", "Decrement - Mari"}));
}

// Four marks, one for each mean group; the centre reading adds no series.
TEST(EstimationGraphWindow, ShowsMeansRectanglesAndFooter) {
    TfEstimationGraph window(test::makeFourGroupList(), QStringLiteral("Mari"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Estimation graph"));
    EXPECT_EQ(window.Chart()->title(), QStringLiteral("         Estimation graph"));
    EXPECT_EQ(visibleSeries(window.Chart()),
              QStringList({"Mean Left", "Mean Right", "SD Left-Relaxed", "SD Right-Relaxed",
                           "SD Left-Contracted", "SD Right-Contracted"}));
    EXPECT_EQ(window.MarkCount(), 4);
    EXPECT_EQ(window.DecrementAxis()->titleText(), QStringLiteral("Decrement [no unit] "));
    // Two line breaks mean three footer lines.
    EXPECT_EQ(window.FooterText().count(QLatin1Char('\n')), 2);
    EXPECT_TRUE(window.FooterText().startsWith(QStringLiteral("Subject:       Mari")));
}

// The fixture database plus three points for graph 200 (indexes 0, 7 and 8; values 5, 0 and -2)
// gives result 190 a signal to draw.
TEST(AccelerationGraphWindow, DrawsTheStoredSignalAndSavesAJpeg) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("graphs.sdf"));
    test::makeSmallFixtureDatabase(path);
    test::execSql(path, QStringLiteral("insert into gpunkt (gpunkt_id, graafik, indeks, vaartus) "
                                       "values (1, 200, 0, 5), (2, 200, 7, 0), (3, 200, 8, -2)"));
    TMyBase database;
    ASSERT_TRUE(database.OpenFile(path));
    // The window reads through the global connection. It must point at this local database, and it
    // is cleared at the end before the database goes out of scope.
    PalvexDBConn = &database;

    AccelerationGraphRequest request;
    request.resultId = 190;
    request.subjectName = QStringLiteral("Mari Maasikas");
    request.deviceSerial = QStringLiteral("SN-7");
    auto* window = OpenAccelerationGraph(nullptr, request);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Acceleration signal"));
    EXPECT_EQ(window->Chart()->title(), QStringLiteral("\nAcceleration raw signal\n"));
    EXPECT_EQ(window->Signal()->name(), QStringLiteral("AccGraph"));
    ASSERT_EQ(window->Signal()->count(), 3);
    EXPECT_EQ(window->Signal()->at(1), QPointF(0, 0));
    // The stored value 5 is drawn as 20, so the signal is not plotted as stored.
    EXPECT_EQ(window->Signal()->at(0).y(), 20);
    EXPECT_TRUE(window->FooterText().contains(QStringLiteral("Device SN: SN-7")));

    const QString picture = folder.filePath(QStringLiteral("signal.jpg"));
    QString error;
    ASSERT_TRUE(window->SaveChartTo(picture, &error)) << error.toStdString();
    EXPECT_EQ(QImageReader(picture).format(), QByteArray("jpeg"));

    // Clearing the clipboard first means only the copy action can leave an image there.
    QApplication::clipboard()->clear();
    window->CopyAction()->trigger();
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("signal.pdf")));
    window->PrintChart(printer);
    // A non-empty PDF shows that printing wrote a page.
    EXPECT_GT(QFileInfo(printer.outputFileName()).size(), 0);
    window->close();
    PalvexDBConn = nullptr;
}

}  // namespace
}  // namespace palvex
