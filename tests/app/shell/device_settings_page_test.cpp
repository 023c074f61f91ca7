// The Device settings page over the library's fake: what reaches the device and
// what is stored in the database.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "DeviceConnection.h"
#include "FakeDeviceLibrary.h"
#include "RecordingSink.h"
#include "TMyBase.h"
#include "TfDeviceSettingsPage.h"
#include "database_choice.h"
#include "settings.h"
#include "settings_keys.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

class DeviceSettingsPage : public testing::Test {
protected:
    void SetUp() override {
        PalvexDBConn = &database_;
        path_ = folder_.filePath(QStringLiteral("lab.sdf"));
        ASSERT_TRUE(ChooseDatabase(path_));
        WriteSetting(keys::ComPort::Port, QStringLiteral("ttyACM0"));
        WriteSetting(keys::DeviceSettingsUpgrade, DefaultSettingOf(keys::DeviceSettingsUpgrade));
        library_.SetPort(QStringLiteral("ttyACM0"), {true, QStringLiteral("SN7"), 1});
        test::execSql(path_, QStringLiteral("delete from device_info; insert into device_info "
                                            "(power_down) values (1800)"));
    }
    void TearDown() override { PalvexDBConn = nullptr; }

    QTemporaryDir folder_;
    QString path_;
    TMyBase database_;
    test::FakeDeviceLibrary library_;
    DeviceConnection device_{library_};
    test::RecordingSink sink_;
    TfDeviceSettingsPage page_{device_};
};

TEST_F(DeviceSettingsPage, PowerApplySendsTheChosenMinutesAndReadsThemBack) {
    page_.Load();
    page_.ShutDownField()->setCurrentText(QStringLiteral("10"));
    QSignalSpy applied(&page_, &TfDeviceSettingsPage::applied);
    page_.ApplyButton()->click();
    EXPECT_TRUE(library_.Calls().contains(QStringLiteral("SetPowerSettings 60 120 600 600")));
    EXPECT_EQ(applied.size(), 1);
    EXPECT_EQ(page_.ShutDownField()->currentText(), QStringLiteral("30"))
        << "the device's own value (1800 s) is read back";

    library_.Script(QStringLiteral("SetPowerSettings"), {-1});
    page_.ApplyButton()->click();
    EXPECT_EQ(applied.size(), 1);
    EXPECT_EQ(sink_.shown, QStringList{QStringLiteral("Power settings update failed!")});
}

TEST_F(DeviceSettingsPage, TheRotateCheckIsStoredInBothValueColumns) {
    for (const bool disabled : {true, false}) {
        page_.Load();
        if (page_.RotateCheckBox()->isChecked() != disabled) {
            page_.RotateCheckBox()->click();
        }
        const QString stored = disabled ? QStringLiteral("0") : QStringLiteral("1");
        EXPECT_EQ(test::queryRows(path_, QStringLiteral("select sisemine_vaartus, "
                                                        "valimine_vaartus from valik where liik "
                                                        "= 'device_rotate_control'")),
                  (std::vector<QStringList>{{stored, stored}}));
    }
}

}  // namespace
}  // namespace palvex
