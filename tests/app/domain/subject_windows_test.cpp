// The subject windows offscreen: what their rules look like to the user
// (enabled commands, messages, focus, closing), on the small fixture database.
#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include "RecordingSink.h"
#include "TfExportSetName.h"
#include "TfMergePersons.h"
#include "TfPerson.h"
#include "TfPersonGroups.h"
#include "fixture_database.h"
#include "settings.h"

namespace palvex {
namespace {

// How long a shown window may take to become active on the offscreen platform.
constexpr int kActivationBudgetMs = 5000;

// Every test here runs with full data required. The tests read the messages shown and the
// questions asked from sink_, and preset its answers.
class SubjectWindows : public test::FixtureDatabase {
protected:
    void SetUp() override {
        FixtureDatabase::SetUp();
        WriteSetting(QStringLiteral("uitweaks.PersonsFullDataRequired"), QStringLiteral("1"));
    }
    template <class T>
    static T* child(QWidget& window, const char* name) {
        return window.findChild<T*>(QString::fromLatin1(name));
    }
    // Focus checks need an active window. An ASSERT failing here ends only this helper, not the
    // calling test.
    static void showActive(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kActivationBudgetMs));
    }

    test::RecordingSink sink_;
};

// Save compares the fields with the stored subject rather than keeping a flag: setting the weight
// back to 60 disables it again. A subject opened with 0 is new, so Save starts enabled.
TEST_F(SubjectWindows, SaveIsEnabledWhileSomethingDiffersFromTheStoredSubject) {
    TfPerson window;
    window.Open(QString(), 100);
    EXPECT_FALSE(window.SaveAction()->isEnabled());
    auto* weight = child<QDoubleSpinBox>(window, "Weight");
    weight->setValue(61);
    EXPECT_TRUE(window.SaveAction()->isEnabled());
    weight->setValue(60);
    EXPECT_FALSE(window.SaveAction()->isEnabled()) << "back to the stored value";
    child<QLineEdit>(window, "Surname")->setText(QStringLiteral("Mets"));
    EXPECT_TRUE(window.SaveAction()->isEnabled());

    window.Open(QString(), 0);
    EXPECT_TRUE(window.SaveAction()->isEnabled()) << "a new subject is unsaved";
}

TEST_F(SubjectWindows, RefusedSaveShowsTheMessageFocusesTheFieldAndKeepsTheWindow) {
    TfPerson window;
    window.Open(QString(), 0);
    // The window is made active so that the refused field can really take the focus.
    showActive(window);
    child<QLineEdit>(window, "FirstName")->setText(QStringLiteral("Ann"));
    // With full data required and no surname, OK shows the name message, focuses Surname and keeps
    // the window open.
    window.OkAction()->trigger();
    EXPECT_EQ(sink_.shown, QStringList{QStringLiteral("Please enter a name for subject.")});
    EXPECT_TRUE(child<QLineEdit>(window, "Surname")->hasFocus());
    EXPECT_TRUE(window.isVisible()) << "OK closes only after a successful save";

    // Once full data is no longer required, the same input saves, and OK closes the window as
    // Accepted.
    WriteSetting(QStringLiteral("uitweaks.PersonsFullDataRequired"), QStringLiteral("0"));
    window.OkAction()->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(value(QStringLiteral("select eesnimi from patsient where patsient_id = ") +
                    QString::number(window.Editor().Id())),
              QStringLiteral("Ann"));
}

// The label of Surname is found through its buddy. It carries ' *' only while full data is
// required.
TEST_F(SubjectWindows, RequiredFieldsAreMarkedByTheSetting) {
    const struct {
        const char* setting;
        const char* surname;
    } cases[] = {{"1", "Surname *"}, {"0", "Surname"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.setting);
        WriteSetting(QStringLiteral("uitweaks.PersonsFullDataRequired"),
                     QString::fromLatin1(row.setting));
        TfPerson window;
        window.Open(QString(), 100);
        auto* surname = child<QLineEdit>(window, "Surname");
        QLabel* label = nullptr;
        for (QLabel* candidate : window.findChildren<QLabel*>()) {
            if (candidate->buddy() == surname) {
                label = candidate;
            }
        }
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromLatin1(row.surname));
    }
}

TEST_F(SubjectWindows, ClosingAnUnsavedSubjectOpenedWithInformationAsksFirst) {
    TfPerson window;
    window.Open(QStringLiteral("Subject 7 of the device"), 0);
    EXPECT_TRUE(child<QLabel>(window, "InformationPanel")->isVisibleTo(&window));
    window.show();
    // Answers are used in order: the first No keeps the window open, and the second Yes lets it
    // close.
    sink_.answers = {false, true};
    window.CancelAction()->trigger();
    ASSERT_EQ(sink_.asked.size(), 1);
    EXPECT_TRUE(sink_.asked[0].startsWith(
        QStringLiteral("By closing the window all measurement results of Subject 7 of the device "
                       "will be lost.")));
    EXPECT_TRUE(window.isVisible()) << "No keeps the window open";
    window.CancelAction()->trigger();
    EXPECT_FALSE(window.isVisible());

    // A stored, untouched subject closes without asking; without a text nothing is asked.
    window.Open(QStringLiteral("Subject 7 of the device"), 100);
    window.show();
    window.CancelAction()->trigger();
    window.Open(QString(), 0);
    window.show();
    window.CancelAction()->trigger();
    EXPECT_FALSE(window.isVisible());
    // Only the two questions above were asked. The stored, untouched subject and the new subject
    // without an information text closed without asking.
    EXPECT_EQ(sink_.asked.size(), 2);
}

TEST_F(SubjectWindows, HistoryShowsTheChosenEarlierProperties) {
    // Together with the fixture's row of 01.01.2026 09:00, the subject now has three properties
    // rows. The newest one, 112, fills the fields, so the weight shows 63. The earlier rows are
    // listed newest first, and each period ends when the next row was entered.
    test::execSql(path_,
                  QStringLiteral("insert into patsiendiomadused (patsiendiomadused_id, "
                                 "patsient, sisestatud, kaal, pikkus, profesioon, "
                                 "dominantside) values "
                                 "(111, 100, '2026-03-01 10:30:00.000', 62, 170, 'Nurse', 1),"
                                 "(112, 100, '2026-04-01 08:15:00.000', 63, 170, '', 2)"));
    TfPerson window;
    window.Open(QString(), 100);
    auto* history = child<QListView>(window, "History");
    ASSERT_EQ(history->model()->rowCount(), 2);
    EXPECT_EQ(history->model()->index(0, 0).data().toString(),
              QStringLiteral("01.03.2026 10:30 - 01.04.2026 08:15"));
    EXPECT_EQ(history->model()->index(1, 0).data().toString(),
              QStringLiteral("01.01.2026 09:00 - 01.03.2026 10:30"));
    // The details show the first history row, 111: profession Nurse, and side 1 read as Left.
    const QString details = child<QLabel>(window, "HistoryDetails")->text();
    EXPECT_TRUE(details.contains(QStringLiteral("Nurse"))) << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("Left"))) << details.toStdString();
    EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>(window, "Weight")->value(), 63);
}

TEST_F(SubjectWindows, GroupCommandsFollowTheChoiceAndTheFocus) {
    test::execSql(path_, QStringLiteral("insert into patsientidegrupp values (1, 'Sport', 1), "
                                        "(2, 'Clinic', 1)"));
    TfPersonGroups window;
    window.Open(100);
    showActive(window);
    window.SelectedList()->setFocus();
    // With no current item in the available list, neither Select nor Unselect is enabled.
    window.AvailableList()->setCurrentIndex({});
    EXPECT_FALSE(window.SelectAction()->isEnabled());
    EXPECT_FALSE(window.UnselectAction()->isEnabled());
    // The available list is sorted by name, so Sport is at row 1. Delete also needs the focus in
    // the available list.
    window.AvailableList()->setCurrentIndex(window.AvailableModel()->index(1, 0));  // Sport
    EXPECT_TRUE(window.SelectAction()->isEnabled());
    EXPECT_TRUE(window.EditAction()->isEnabled());
    EXPECT_FALSE(window.DeleteAction()->isEnabled()) << "only while the available list has focus";
    window.AvailableList()->setFocus();
    EXPECT_TRUE(window.DeleteAction()->isEnabled());

    // Selecting moves Sport from the available model to the selected one.
    window.SelectAction()->trigger();
    ASSERT_EQ(window.SelectedModel()->rowCount(), 1);
    EXPECT_EQ(window.SelectedModel()->item(0)->text(), QStringLiteral("Sport"));
    EXPECT_EQ(window.AvailableModel()->rowCount(), 1);

    sink_.answers = {true};
    window.AvailableList()->setCurrentIndex(window.AvailableModel()->index(0, 0));  // Clinic
    window.AvailableList()->setFocus();
    // Delete asks for confirmation. The preset Yes removes Clinic from the list and from the
    // database, leaving only Sport.
    window.DeleteAction()->trigger();
    EXPECT_EQ(sink_.asked,
              QStringList{QStringLiteral("Are you sure you want to delete this group?")});
    EXPECT_EQ(window.AvailableModel()->rowCount(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from patsientidegrupp")), QStringLiteral("1"));
}

// Answers the next name dialog with the text, or cancels it, once it runs.
void answerNameDialog(const QString& name, bool ok) {
    // Triggering the command runs a modal dialog and blocks. The answer is therefore queued
    // beforehand with a zero timer and runs inside the dialog's event loop. A failed ASSERT here
    // ends only this lambda.
    QTimer::singleShot(0, [name, ok] {
        auto* dialog = qobject_cast<TfExportSetName*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Group name"));
        dialog->SetName(name);
        ok ? dialog->accept() : dialog->reject();
    });
}

TEST_F(SubjectWindows, NewGroupNeedsANameAndIsLocated) {
    TfPersonGroups window;
    window.Open(100);
    window.show();
    // A blank name, even when accepted, creates no group, and neither does a cancelled dialog.
    answerNameDialog(QStringLiteral("   "), true);
    window.NewAction()->trigger();
    answerNameDialog(QStringLiteral("Ignored"), false);
    window.NewAction()->trigger();
    EXPECT_EQ(value(QStringLiteral("select count(*) from patsientidegrupp")), QStringLiteral("0"));

    answerNameDialog(QStringLiteral(" Athletes"), true);
    window.NewAction()->trigger();
    // The group is stored public, with the name exactly as entered and not trimmed, and it becomes
    // the current item of the available list.
    EXPECT_EQ(value(QStringLiteral("select nimetus || avalik from patsientidegrupp")),
              QStringLiteral(" Athletes1"))
        << "public, with the name as entered";
    EXPECT_EQ(window.AvailableList()->currentIndex().data().toString(),
              QStringLiteral(" Athletes"));
}

class MergeWindow : public SubjectWindows {
protected:
    void SetUp() override {
        SubjectWindows::SetUp();
        // Adds Ann and Bob with one properties row each. The window opens in A to Z order.
        test::execSql(
            path_, QStringLiteral("insert into patsient (patsient_id, eesnimi, perenimi) values "
                                  "(300, 'Ann', 'A'), (301, 'Bob', 'B');"
                                  "insert into patsiendiomadused (patsiendiomadused_id, patsient) "
                                  "values (310, 300), (311, 301)"));
        window_.Open(PersonOrder::AtoZ, 0);  // Ann, Bob, Mari
        window_.show();
    }
    // Each select moves the current row to the chosen list. Calling select(0) twice therefore
    // chooses Ann first and then Bob, who has moved up to row 0.
    void select(int row) {
        window_.AvailableList()->setCurrentIndex(window_.AvailableList()->model()->index(row, 0));
        window_.SelectAction()->trigger();
    }
    // Picks a subject in the warning list as the user does: with the mouse.
    void pick(int row) {
        // Clicks the cell centre on the viewport, so the pick arrives through mouse events as a
        // user's would.
        QTreeView* list = window_.Warning()->List();
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Counts every patsient row, with no filter.
    int subjects() const { return value(QStringLiteral("select count(*) from patsient")).toInt(); }

    TfMergePersons window_;
};

// Next needs two chosen subjects. Merge on the warning page needs a pick, and going Back and then
// Next again clears the earlier pick.
TEST_F(MergeWindow, NextNeedsTwoAndMergeNeedsAPick) {
    EXPECT_FALSE(window_.NextAction()->isEnabled());
    select(0);
    EXPECT_FALSE(window_.NextAction()->isEnabled());
    select(0);
    EXPECT_TRUE(window_.NextAction()->isEnabled());
    window_.NextAction()->trigger();
    ASSERT_TRUE(window_.Warning()->isVisible());
    EXPECT_FALSE(window_.Warning()->MergeAction()->isEnabled());

    window_.Warning()->BackAction()->trigger();
    EXPECT_TRUE(window_.isVisible()) << "Back returns to the selection";
    // Going back deletes nothing.
    EXPECT_EQ(subjects(), 4);

    window_.NextAction()->trigger();
    EXPECT_FALSE(window_.Warning()->MergeAction()->isEnabled()) << "a new look needs a new pick";
    // Row 1 is Bob, so 301 is kept and Ann is merged into him.
    pick(1);  // Bob stays
    ASSERT_TRUE(window_.Warning()->MergeAction()->isEnabled());
    window_.Warning()->MergeAction()->trigger();
    EXPECT_EQ(sink_.shown,
              QStringList{QStringLiteral("Merge of the subjects is successfully completed")});
    EXPECT_EQ(window_.result(), QDialog::Accepted);
    EXPECT_EQ(value(QStringLiteral("select group_concat(patsient_id) from patsient "
                                   "where patsient_id >= 300")),
              QStringLiteral("301"));
}

TEST_F(MergeWindow, FailedMergeReportsTheErrorAndStaysOpen) {
    // The trigger aborts the delete of a subject, so the merge fails.
    test::execSql(path_, QStringLiteral("create trigger refuse before delete on patsient "
                                        "begin select raise(abort, 'refused by test'); end"));
    select(0);
    select(0);
    window_.NextAction()->trigger();
    pick(0);
    window_.Warning()->MergeAction()->trigger();
    ASSERT_EQ(sink_.shown.size(), 1);
    // The database error text is shown, and the window stays open for another try.
    EXPECT_TRUE(sink_.shown[0].contains(QStringLiteral("refused by test")));
    EXPECT_TRUE(window_.isVisible());
    EXPECT_EQ(subjects(), 4);
    // Ann's properties row is still with her, so nothing of the failed merge was kept.
    EXPECT_EQ(value(QStringLiteral("select count(*) from patsiendiomadused where patsient = 301")),
              QStringLiteral("1"));
}

}  // namespace
}  // namespace palvex
