// The upload preparation window offscreen over the device seam's fake.
#include <QAction>
#include <QComboBox>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "FakeDeviceTest.h"
#include "TfUploadPreparation.h"
#include "protocol_fixture.h"

namespace palvex {
namespace {

// Each test opens the window on four seeded subjects and three patterns sorted A->Z; the device is
// at the home screen with no active results, so an upload goes straight through.
class UploadPreparationWindow : public test::FakeDeviceTest {
protected:
    void SetUp() override {
        FakeDeviceTest::SetUp();
        WriteSetting(keys::uitweaks::LastUnfinishedProtocol, QString());
        // With A->Z the source rows follow the names: row 0 is Subject 01 and row 2 is Subject 03.
        WriteSetting(keys::uitweaks::UploadPreparationPersonOrder, QStringLiteral("A->Z"));
        test::SeedProtocolData(4, 3);
        library_.SetDefault(QStringLiteral("GetDeviceWindow"), kHomeScreen);
        library_.SetDefault(QStringLiteral("CheckActiveMeasurements"), 0);
        hooks_.obtain = obtain_;
        // With CheckActiveMeasurements at 0 the warning is never asked; these answers would cancel
        // it and fail a download.
        hooks_.askWarning = [] { return UploadWarningChoice::Cancel; };
        hooks_.download = [] { return false; };
    }

    // Column 0 holds each row's display name.
    static QStringList names(const QStandardItemModel* model) {
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row) {
            texts << model->item(row, 0)->text();
        }
        return texts;
    }
    // The window's add, move and delete actions act on the view's current row.
    static void select(QTableView* view, int row) {
        view->setCurrentIndex(view->model()->index(row, 0));
    }

    UploadHooks hooks_;
};

TEST_F(UploadPreparationWindow, PickedListsComeBackInTheNextWindowAndUploadEmptiesThem) {
    {
        // This window's scope ends before the second one opens, so the second must restore the
        // lists and the operator on its own.
        TfUploadPreparation window(device_, hooks_);
        window.show();
        auto& subjects = window.Subjects();
        auto& patterns = window.Patterns();
        EXPECT_EQ(names(subjects.sourceModel),
                  QStringList({"Subject 01", "Subject 02", "Subject 03", "Subject 04"}));
        // Row 2 is Subject 03; after it is added the list shrinks, but row 0 is still Subject 01.
        select(subjects.source, 2);
        subjects.add->trigger();
        select(subjects.source, 0);
        subjects.add->trigger();
        EXPECT_EQ(names(subjects.selectedModel), QStringList({"Subject 03", "Subject 01"}));
        EXPECT_EQ(names(subjects.sourceModel), QStringList({"Subject 02", "Subject 04"}));
        // The info text shows the subject added last.
        EXPECT_TRUE(window.SubjectInfoText().startsWith(QLatin1String("Name: Subject 01")));
        patterns.addAll->trigger();
        EXPECT_EQ(names(patterns.selectedModel),
                  QStringList({"Pattern 01", "Pattern 02", "Pattern 03"}));
        // Row 2 of the chosen patterns is Pattern 03; moving it up swaps it with Pattern 02.
        select(patterns.selected, 2);
        patterns.up->trigger();
        EXPECT_EQ(names(patterns.selectedModel),
                  QStringList({"Pattern 01", "Pattern 03", "Pattern 02"}));
        EXPECT_EQ(window.ProfilesModel()->rowCount(), 2);
        EXPECT_EQ(window.ProfilesModel()->item(0, 7)->text(), QStringLiteral("15.0"))
            << "tap time in ms";
        // Typed rather than chosen from the list; the next window still shows it.
        window.OperatorBox()->setEditText(QStringLiteral("Dr. Kask"));
        window.close();
    }
    TfUploadPreparation window(device_, hooks_);
    window.show();
    EXPECT_EQ(names(window.Subjects().selectedModel), QStringList({"Subject 03", "Subject 01"}));
    EXPECT_EQ(names(window.Patterns().selectedModel),
              QStringList({"Pattern 01", "Pattern 03", "Pattern 02"}));
    EXPECT_EQ(window.OperatorBox()->currentText(), QStringLiteral("Dr. Kask"));

    const qint64 key = window.Builder().Key();
    // With the default device answers the set is accepted: its key goes out once with 0, the
    // chosen list empties, all four subjects return to the source list and the builder starts over
    // at key 0.
    window.UploadAction()->trigger();
    EXPECT_EQ(callsOf(QStringLiteral("UploadProtocol")),
              QStringList{QStringLiteral("UploadProtocol %1 0").arg(key)});
    EXPECT_EQ(window.Subjects().selectedModel->rowCount(), 0);
    EXPECT_EQ(window.Subjects().sourceModel->rowCount(), 4);
    EXPECT_EQ(window.Builder().Key(), 0);
}

TEST_F(UploadPreparationWindow, TypingFindsASubjectAndEnterAddsIt) {
    TfUploadPreparation window(device_, hooks_);
    window.show();
    auto& subjects = window.Subjects();
    // Lowercase text still finds "Subject 03" at row 2, so the search ignores case.
    QTest::keyClicks(subjects.source, QStringLiteral("subject 03"));
    EXPECT_EQ(subjects.source->currentIndex().row(), 2);
    // Escape ends the typed search, so the next text is matched on its own.
    QTest::keyClick(subjects.source, Qt::Key_Escape);
    QTest::keyClicks(subjects.source, QStringLiteral("SUBJECT 04"));
    EXPECT_EQ(subjects.source->currentIndex().row(), 3) << "Escape started a new search";
    // Return adds the current source row to the set.
    QTest::keyClick(subjects.source, Qt::Key_Return);
    EXPECT_EQ(names(subjects.selectedModel), QStringList{"Subject 04"});
}

TEST_F(UploadPreparationWindow, PatternCommandsAskTheComposerWithTheCurrentPattern) {
    TfUploadPreparation window(device_, hooks_);
    window.show();
    auto& patterns = window.Patterns();
    QSignalSpy edit(&window, &TfUploadPreparation::editPatternRequested);
    QSignalSpy copy(&window, &TfUploadPreparation::copyPatternRequested);
    QSignalSpy groups(&window, &TfUploadPreparation::patternGroupsRequested);
    QSignalSpy created(&window, &TfUploadPreparation::newPatternRequested);
    // Source row 1 is Pattern 02, and the edit and third commands must carry its key.
    select(patterns.source, 1);
    patterns.edit->trigger();
    patterns.third->trigger();
    patterns.groupsAction->trigger();
    patterns.newItem->trigger();
    ASSERT_EQ(edit.size(), 1);
    EXPECT_EQ(edit.at(0).at(0).toLongLong(), test::PatternKey(2));
    ASSERT_EQ(copy.size(), 1);
    EXPECT_EQ(copy.at(0).at(0).toLongLong(), test::PatternKey(2));
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(created.size(), 1);

    // A pattern the lead's composer added shows up after the reread.
    test::Rows(QStringLiteral("insert into pattern (pattern_id, nimetus) values (%1, 'Pattern 04')")
                   .arg(test::PatternKey(4)));
    // Rereading reloads the source lists from the database, so the inserted row raises the count
    // from 3 to 4.
    window.RereadLists();
    EXPECT_EQ(patterns.sourceModel->rowCount(), 4);
}

TEST_F(UploadPreparationWindow, ChosenSortOrderIsStoredAndApplied) {
    TfUploadPreparation window(device_, hooks_);
    window.show();
    auto& subjects = window.Subjects();
    // The combo's item data holds the ListOrder value; choosing ZtoA stores "Z->A" and re-sorts so
    // that Subject 04 comes first.
    subjects.order->setCurrentIndex(subjects.order->findData(static_cast<int>(ListOrder::ZtoA)));
    EXPECT_EQ(ReadSetting(keys::uitweaks::UploadPreparationPersonOrder), QStringLiteral("Z->A"));
    EXPECT_EQ(names(subjects.sourceModel).first(), QStringLiteral("Subject 04"));
}

}  // namespace
}  // namespace palvex

namespace palvex {
namespace {

TEST_F(UploadPreparationWindow, ManualOrderMovesStoreCustomPositionsWhileTheSetHasNone) {
    // Custom order is what enables moving rows within the source list.
    WriteSetting(keys::uitweaks::UploadPreparationPersonOrder, QStringLiteral("Custom"));
    TfUploadPreparation window(device_, hooks_);
    window.show();
    auto& subjects = window.Subjects();
    select(subjects.source, 0);
    ASSERT_TRUE(subjects.sourceDown->isEnabled());
    // Moving row 0 down swaps Subject 01 and Subject 02, and the new positions are written to
    // patsient.indeks: subject 1 gets 2 and subject 2 gets 1.
    subjects.sourceDown->trigger();
    EXPECT_EQ(names(subjects.sourceModel),
              QStringList({"Subject 02", "Subject 01", "Subject 03", "Subject 04"}));
    EXPECT_EQ(test::Rows(QStringLiteral("select indeks from patsient order by patsient_id")),
              QStringList({"2", "1", "3", "4"}));

    // With a subject in the set the list of all subjects keeps its order.
    subjects.add->trigger();
    // Once a subject is in the set, the source list's move commands are disabled.
    select(subjects.source, 1);
    EXPECT_FALSE(subjects.sourceDown->isEnabled());
    EXPECT_FALSE(subjects.sourceUp->isEnabled());
}

TEST_F(UploadPreparationWindow, ClearStartsAnEmptySetAndKeepsTheOldRows) {
    TfUploadPreparation window(device_, hooks_);
    window.show();
    // All four subjects go into the set, which creates it with a positive key.
    window.Subjects().addAll->trigger();
    const qint64 old = window.Builder().Key();
    ASSERT_GT(old, 0);
    // Clear resets the key to 0, empties the chosen list, refills the source list and clears the
    // setting, yet the old set's four rows stay.
    window.ClearAction()->trigger();
    EXPECT_EQ(window.Builder().Key(), 0);
    EXPECT_EQ(window.Subjects().selectedModel->rowCount(), 0);
    EXPECT_EQ(window.Subjects().sourceModel->rowCount(), 4);
    EXPECT_EQ(ReadSetting(keys::uitweaks::LastUnfinishedProtocol), QString());
    EXPECT_EQ(test::Rows(QStringLiteral("select count(*) from patsient_protokollis where "
                                        "protokoll = %1")
                             .arg(old)),
              QStringList{"4"});
}

}  // namespace
}  // namespace palvex

namespace palvex {
namespace {

TEST_F(UploadPreparationWindow, DeleteMarksTheSubjectDeletedOnlyWhenConfirmed) {
    TfUploadPreparation window(device_, hooks_);
    window.show();
    auto& subjects = window.Subjects();
    const QString deletedAt =
        QStringLiteral("select count(*) from patsient where kustutatud is not null");
    // First declined, then confirmed, both on row 1 (Subject 02), since the declined delete leaves
    // the list unchanged.
    for (const bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed ? "confirmed" : "declined");
        // One scripted answer per round; sink_.asked keeps every question, so its size grows from
        // 1 to 2.
        sink_.answers = {confirmed};
        select(subjects.source, 1);
        subjects.deleteItem->trigger();
        ASSERT_EQ(sink_.asked.size(), confirmed ? 2 : 1);
        EXPECT_TRUE(sink_.asked.last().startsWith(QLatin1String("By deleting the Subject")));
        // Only the confirmed round sets kustutatud, and only then does the subject leave the
        // source list, going from 4 rows to 3.
        EXPECT_EQ(test::Rows(deletedAt), QStringList{confirmed ? "1" : "0"});
        EXPECT_EQ(subjects.sourceModel->rowCount(), confirmed ? 3 : 4);
    }
}

}  // namespace
}  // namespace palvex
