// The composer, object and pattern-groups windows offscreen: which commands
// are enabled, what Save says and what closing asks. The rules themselves are
// tested on PatternComposer and ObjectEditor.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include "RecordingSink.h"
#include "TfMuscle.h"
#include "TfPatternComposer.h"
#include "TfPatternGroups.h"
#include "fixture_database.h"
#include "pattern_store.h"
#include "settings.h"

namespace palvex {
namespace {

using Windows = test::FixtureDatabase;
using Box = TfPatternComposer::BoxGroup;

// Add waits for an object in the tree, and Save and Remove wait for entries. Regular mode shows
// only Central, so location box 1 is disabled and column 0, the tap time, is hidden.
TEST_F(Windows, ComposerEnablesItsCommandsAndAsksBeforeLosingChanges) {
    test::RecordingSink sink;
    TfPatternComposer window;
    window.Open(ComposerMode::New, 0);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pattern composer - New"));
    EXPECT_FALSE(window.AddAction()->isEnabled()) << "no object chosen";
    EXPECT_FALSE(window.SaveAction()->isEnabled());
    EXPECT_FALSE(window.RemoveAction()->isEnabled());
    EXPECT_TRUE(window.MultiscanButton()->isChecked());
    EXPECT_TRUE(window.EntryGrid()->isColumnHidden(0)) << "regular mode hides the tap columns";
    EXPECT_FALSE(window.ProfileBox(Box::Location, 1)->isEnabled());

    ASSERT_TRUE(window.LocateInTree(30));
    EXPECT_TRUE(window.AddAction()->isEnabled());
    EXPECT_FALSE(window.EditObjectAction()->isEnabled()) << "objects of the database stay";
    // Side 2 is checked next to the side already checked, so Add gives two rows.
    window.ProfileBox(Box::Side, 2)->setChecked(true);
    window.AddAction()->trigger();
    EXPECT_EQ(window.EntryGrid()->model()->rowCount(), 2);
    EXPECT_TRUE(window.SaveAction()->isEnabled());
    EXPECT_TRUE(window.RemoveAction()->isEnabled());

    // Without a name Save only shows the message through the sink and stores nothing.
    window.SaveAction()->trigger();
    EXPECT_EQ(sink.shown, QStringList{QStringLiteral("Please enter pattern name.")});

    QStringList asked;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    // The lambda stands in for the close dialog. answer is captured by reference, so changing it
    // below changes the next reply.
    window.SetCloseQuestion([&](const QString& text) {
        asked << text;
        return answer;
    });
    window.close();
    EXPECT_TRUE(window.isVisible()) << "Cancel keeps the window";
    EXPECT_EQ(asked,
              QStringList{QStringLiteral("Pattern is not saved.\rWould you like to save it?")});
    // No closes the window without saving, so no pattern row exists for the reserved id.
    answer = QMessageBox::No;
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(value(QStringLiteral("select count(*) from pattern where pattern_id = %1")
                        .arg(window.Composer().Id())),
              QStringLiteral("0"));
}

TEST_F(Windows, ComposerLocksAPatternUsedInAProtocolAndSwitchesToAdvancedMode) {
    TfPatternComposer window;
    window.Open(ComposerMode::Edit, 130);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pattern composer - Edit"));
    EXPECT_EQ(window.NameEdit()->text(), QStringLiteral("Back"));
    // The entry set is fixed while the pattern is locked. Triple scan, the profile boxes and
    // Remove are disabled, but moving up stays allowed.
    EXPECT_FALSE(window.TriplescanButton()->isEnabled());
    EXPECT_FALSE(window.ProfileBox(Box::Posture, 0)->isEnabled());
    EXPECT_FALSE(window.RemoveAction()->isEnabled());
    EXPECT_TRUE(window.UpAction()->isEnabled());
    ASSERT_TRUE(window.LocateInTree(30));
    // Add stays disabled even with an object located, because of the lock.
    EXPECT_FALSE(window.AddAction()->isEnabled());

    // The mode choice is written to the settings, and the tap column reappears.
    window.AdvancedButton()->click();
    EXPECT_EQ(ReadSetting(QStringLiteral("uitweaks.PatternComposerAdvancedMode")),
              QStringLiteral("1"));
    EXPECT_FALSE(window.EntryGrid()->isColumnHidden(0));
    // The fixture's 15 tenths is 1.5 ms, which shows as "2".
    EXPECT_EQ(window.EntryGrid()->model()->index(0, 0).data().toString(), QStringLiteral("2"))
        << "15 tenths stored by an old version show as 1.5 ms, rounded";
    window.CancelAction()->trigger();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(Windows, ObjectDialogStoresANamedObjectAndStaysOpenWithoutAName) {
    TfMuscle dialog;
    dialog.Open(0);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Object"));
    // With no name, Save stores nothing and the dialog stays open.
    dialog.SaveAction()->trigger();
    EXPECT_TRUE(dialog.isVisible()) << "no name, nothing stored";

    dialog.TissueBox()->setCurrentIndex(dialog.TissueBox()->findText(QStringLiteral("Tendon")));
    // The region list depends on the tissue chosen above it.
    EXPECT_EQ(dialog.RegionBox()->count(), 5) << "Unspecified and the four regions";
    EXPECT_EQ(dialog.RegionBox()->itemText(0), QStringLiteral("Unspecified"));
    // The box index is not the stored code. Item 2 under Tendon is stored as lihasgrupp 6, and
    // Tendon as materjaligrupp 2.
    dialog.RegionBox()->setCurrentIndex(2);
    dialog.NameEdit()->setText(QStringLiteral("Achilles"));
    dialog.SaveAction()->trigger();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(value(QStringLiteral("select nimetus || '|' || materjaligrupp || '|' || lihasgrupp "
                                   "from lihas where lihas_id = %1")
                        .arg(dialog.Editor().Id())),
              QStringLiteral("Achilles|2|6"));
}

TEST_F(Windows, PatternGroupsMovesThePatternBetweenTheLists) {
    InsertPatternGroup(QStringLiteral("Legs"));
    TfPatternGroups window;
    window.Open(130);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pattern groups"));
    // Select stays disabled until a row of the available list is current.
    EXPECT_FALSE(window.SelectAction()->isEnabled());
    window.AvailableList()->setCurrentIndex(window.AvailableModel()->index(0, 0));
    ASSERT_TRUE(window.SelectAction()->isEnabled());
    // Legs moves from the available list to the selected one, leaving the available list empty.
    window.SelectAction()->trigger();
    EXPECT_EQ(window.AvailableModel()->rowCount(), 0);
    ASSERT_EQ(window.SelectedModel()->rowCount(), 1);
    EXPECT_EQ(window.SelectedModel()->item(0)->text(), QStringLiteral("Legs"));
}

}  // namespace
}  // namespace palvex
