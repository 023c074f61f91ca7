// The maintenance windows end to end: the real library against palvex-emulator.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "DeviceConnection.h"
#include "EmulatorProcess.h"
#include "PalvexDeviceLibrary.h"
#include "RecordingSink.h"
#include "TMyBase.h"
#include "TfProgress.h"
#include "database_choice.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

constexpr int transferBudgetMs = 60000;

class DeviceWindows : public testing::Test {
protected:
    void SetUp() override {
        PalvexDBConn = &database_;
        ASSERT_TRUE(ChooseDatabase(folder_.filePath(QStringLiteral("fresh.sdf"))));
        ASSERT_FALSE(emulator_.Port().isEmpty());
        WriteSetting(keys::ComPort::Port, emulator_.Port());
    }
    void TearDown() override { PalvexDBConn = nullptr; }

    QTemporaryDir folder_;
    TMyBase database_;
    test::Emulator emulator_{QString()};
    PalvexDeviceLibrary library_;
    DeviceConnection device_{library_};
    DeviceObtainer obtain_ = [this] { return device_.ObtainSilently(); };
    test::RecordingSink sink_;
};

TEST_F(DeviceWindows, AFirmwareImageUploadsWithItsProgressReaching100) {
    QDir().mkpath(QFileInfo(FirmwareUpdate::ImagePath()).path());
    QFile image(FirmwareUpdate::ImagePath());
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.write(QByteArray(3 * 4096 + 100, '\x5a'));
    image.close();

    TfFwUpload window(device_, obtain_, nullptr, 10);
    QSignalSpy finished(&window.Update(), &FirmwareUpdate::finished);
    window.Button()->click();
    EXPECT_FALSE(window.close()) << "the window stays while the transfer runs";
    ASSERT_TRUE(finished.wait(transferBudgetMs));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(window.Percent(), 100);
    EXPECT_FALSE(QFile::exists(FirmwareUpdate::ImagePath()));
    EXPECT_TRUE(window.Text().startsWith(QLatin1String("1. Disconnect")));
    window.Button()->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace palvex
