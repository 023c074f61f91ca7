// The Device settings page over the library's fake: what reaches the device and
// what is stored in the database.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "FakeDeviceTest.h"
#include "TfDeviceSettingsPage.h"
#include "settings.h"
#include "settings_keys.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

// Runs on the library's fake device. The database keeps one device_info row whose power_down of
// 1800 seconds the page reads back after Apply.
class DeviceSettingsPage : public test::FakeDeviceTest {
protected:
    void SetUp() override {
        FakeDeviceTest::SetUp();
        // All device_info rows are deleted first, so exactly one row holds the value read back.
        test::execSql(path_, QStringLiteral("delete from device_info; insert into device_info "
                                            "(power_down) values (1800)"));
    }

    // Initialised after the base class, so the device_ it is built from already exists.
    TfDeviceSettingsPage page_{device_};
};

TEST_F(DeviceSettingsPage, PowerApplySendsTheChosenMinutesAndReadsThemBack) {
    page_.Load();
    page_.ShutDownField()->setCurrentText(QStringLiteral("10"));
    QSignalSpy applied(&page_, &TfDeviceSettingsPage::applied);
    page_.ApplyButton()->click();
    // The whole call string must match, so all four arguments are checked.
    EXPECT_TRUE(library_.Calls().contains(QStringLiteral("SetPowerSettings 60 120 600 600")));
    EXPECT_EQ(applied.size(), 1);
    // After Apply the field shows the device's stored 1800 seconds as 30 minutes, not the chosen
    // 10.
    EXPECT_EQ(page_.ShutDownField()->currentText(), QStringLiteral("30"))
        << "the device's own value (1800 s) is read back";

    // Scripting -1 for SetPowerSettings makes the next Apply fail. applied stays at one emission
    // and exactly one message is shown.
    library_.Script(QStringLiteral("SetPowerSettings"), {-1});
    page_.ApplyButton()->click();
    EXPECT_EQ(applied.size(), 1);
    EXPECT_EQ(sink_.shown, QStringList{QStringLiteral("Power settings update failed!")});
}

TEST_F(DeviceSettingsPage, TheRotateCheckIsStoredInBothValueColumns) {
    for (const bool disabled : {true, false}) {
        // Loaded on each round so the box starts from what is stored.
        page_.Load();
        if (page_.RotateCheckBox()->isChecked() != disabled) {
            // click rather than setChecked, so the page's own handler stores the value. It is done
            // only when the state must change.
            page_.RotateCheckBox()->click();
        }
        // A checked box (rotate control disabled) is stored as 0 and an unchecked box as 1, the
        // same in both columns.
        const QString stored = disabled ? QStringLiteral("0") : QStringLiteral("1");
        EXPECT_EQ(test::queryRows(path_, QStringLiteral("select sisemine_vaartus, "
                                                        "valimine_vaartus from valik where liik "
                                                        "= 'device_rotate_control'")),
                  (std::vector<QStringList>{{stored, stored}}));
    }
}

}  // namespace
}  // namespace palvex
