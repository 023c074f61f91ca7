/*
 * Tests how the base form keeps a window's size and its grid's column layout in settings between
 * windows of the same name, how a modal accept leaves the window alive, how an unreadable or empty
 * stored layout is handled, and how the field chooser refuses to hide every column. GridWindow is
 * the shared setup: a form holding one three-column, one-row grid handed to KeepGridLayout under
 * the grid name "SGrid". Each test uses its own form name, so the layout one test stores never
 * feeds another.
 */
#include "TfBaseForm.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QPointer>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "RecordingSink.h"
#include "TfFieldChooser.h"
#include "settings.h"
#include "window_state.h"

namespace {

// A window with one three-column grid, as the program's windows keep theirs.
struct GridWindow {
    // The form is heap-made and owns itself through WA_DeleteOnClose, so the struct never deletes
    // it and each test must close it.
    explicit GridWindow(const QString& formName) : form(new TfBaseForm(formName)) {
        form->setAttribute(Qt::WA_DeleteOnClose);
        model.setHorizontalHeaderLabels({"Row", "Pattern", "Frequency"});
        model.appendRow(
            {new QStandardItem("1"), new QStandardItem("Calf"), new QStandardItem("15.3")});
        grid = new QTableView(form);
        grid->setModel(&model);
        (new QVBoxLayout(form))->addWidget(grid);
        // The stored layout is looked up by the pair of form name and this grid name, the same
        // pair SaveGridLayout and LoadGridLayout take.
        form->KeepGridLayout(grid, QStringLiteral("SGrid"));
    }
    QStandardItemModel model;
    TfBaseForm* form;  // deletes itself on close, as MDI children do
    QTableView* grid;
};

// The first window's scope ends after its close, so its settings are written before a second
// window with the same name reads them back.
TEST(TfBaseForm, KeepsBoundsAndColumnLayoutAcrossWindows) {
    {
        GridWindow first(QStringLiteral("FLayoutTest"));
        first.form->show();
        first.form->setGeometry(40, 50, 420, 310);
        first.grid->setColumnHidden(1, true);
        // Moving logical column 2 to visual position 0 is what logicalIndex(0) == 2 checks in the
        // second window.
        first.grid->horizontalHeader()->moveSection(2, 0);
        first.form->close();
    }
    // The width is stored as text under "uitweaks." plus the form name plus "Width".
    EXPECT_EQ(palvex::ReadSetting(QStringLiteral("uitweaks.FLayoutTestWidth")),
              QStringLiteral("420"));
    GridWindow second(QStringLiteral("FLayoutTest"));
    second.form->show();
    EXPECT_EQ(second.form->geometry().size(), QSize(420, 310));
    EXPECT_TRUE(second.grid->isColumnHidden(1));
    EXPECT_EQ(second.grid->horizontalHeader()->logicalIndex(0), 2);
    second.form->close();
}

// Windows run modally on the stack (the export window) and windows kept for
// reuse (the download window) must outlive their accept.
TEST(TfBaseForm, AcceptingAModalRunLeavesTheWindowToItsOwner) {
    // A stack form without WA_DeleteOnClose; the single shot fires once exec's event loop runs and
    // accepts it.
    TfBaseForm form(QStringLiteral("FModalTest"));
    QTimer::singleShot(0, &form, &QDialog::accept);
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    QPointer<TfBaseForm> alive(&form);
    // Flushing deferred deletes would delete the form if accept had scheduled one, and the
    // QPointer would then read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive);
}

TEST(TfBaseForm, UnreadableLayoutFileFallsBackToFittedColumns) {
    // Stores bytes that are no valid header state under this form and grid name, so the next
    // window's restore has to fail.
    ASSERT_TRUE(palvex::SaveGridLayout(QStringLiteral("FBrokenTest"), QStringLiteral("SGrid"),
                                       QByteArray("not a header state")));
    GridWindow window(QStringLiteral("FBrokenTest"));
    // After a failed restore every column must stay visible rather than take a partial state.
    EXPECT_FALSE(window.grid->isColumnHidden(0));
    EXPECT_FALSE(window.grid->isColumnHidden(1));
    window.form->close();
}

// Windows keep their grids before the first query runs; the columns must still fit the
// rows that arrive later.
TEST(TfBaseForm, ColumnsFitTheFirstRowsToArrive) {
    TfBaseForm form(QStringLiteral("FLateRowsTest"));
    QStringListModel model;  // reloads by a reset, as the query grids do
    auto* grid = new QTableView(&form);
    grid->setModel(&model);
    form.KeepGridLayout(grid, QStringLiteral("SGrid"));
    // Measured while the model has no rows, so the later width can be compared against it.
    const int emptyWidth = grid->columnWidth(0);
    // setStringList resets the model; the grid is expected to refit its column to the new row
    // after that reset.
    model.setStringList({QStringLiteral("Triplescan with a long explanation")});
    EXPECT_GT(grid->columnWidth(0), emptyWidth);
}

TEST(TfBaseForm, AGridClosedEmptyKeepsNoLayout) {
    {
        // The grid never gets a row, and closing it like this must store nothing, so
        // LoadGridLayout returns an empty optional.
        TfBaseForm form(QStringLiteral("FEmptyCloseTest"));
        QStringListModel model;
        auto* grid = new QTableView(&form);
        grid->setModel(&model);
        form.KeepGridLayout(grid, QStringLiteral("SGrid"));
        form.show();
        form.close();
    }
    EXPECT_FALSE(palvex::LoadGridLayout(QStringLiteral("FEmptyCloseTest"), QStringLiteral("SGrid"))
                     .has_value());
}

TEST(TfFieldChooser, RefusesToHideEveryColumn) {
    // The sink records the messages shown to the user, which is how the refusal text is checked.
    palvex::test::RecordingSink sink;
    GridWindow window(QStringLiteral("FChooserTest"));
    TfFieldChooser chooser(window.grid);
    // The chooser lists one field per column; unchecking all of them asks Apply to hide all three
    // columns.
    for (int row = 0; row < chooser.Fields()->count(); ++row) {
        chooser.Fields()->item(row)->setCheckState(Qt::Unchecked);
    }
    // Apply returns false and changes no column when none would stay visible.
    EXPECT_FALSE(chooser.Apply());
    EXPECT_EQ(sink.shown, QStringList{"At least one column must be visible!"});
    EXPECT_FALSE(window.grid->isColumnHidden(0));

    // With only the first field checked Apply succeeds and hides the others, so column 2 ends
    // hidden and column 0 stays shown.
    chooser.Fields()->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(chooser.Apply());
    EXPECT_FALSE(window.grid->isColumnHidden(0));
    EXPECT_TRUE(window.grid->isColumnHidden(2));
    window.form->close();
}

}  // namespace
