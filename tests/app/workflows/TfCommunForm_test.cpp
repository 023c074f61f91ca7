// The "Device connection" window: waits for the device until it answers or the
// user cancels.
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "DeviceConnection.h"
#include "FakeDeviceLibrary.h"
#include "TfCommunForm.h"
#include "settings.h"

namespace palvex {
namespace {

class ConnectionWindow : public testing::Test {
protected:
    void SetUp() override {
        WriteSetting(QStringLiteral("ComPort.Port"), QStringLiteral("ttyACM3"));
    }

    test::FakeDeviceLibrary library_;
    DeviceConnection device_{library_};
};

TEST_F(ConnectionWindow, AnAnsweringDeviceConnectsWithoutTheWindow) {
    library_.SetPort(QStringLiteral("ttyACM3"), {true, QStringLiteral("SN1"), 1});
    EXPECT_NE(TfCommunForm::Obtain(device_), 0u);
    EXPECT_EQ(library_.Attempts(QStringLiteral("ttyACM3")), 1) << "no worker was started";
}

// The first attempt waits inside the library while the window's thread goes on
// handling events; the device answers as soon as the test lets it.
TEST_F(ConnectionWindow, TheFirstAttemptDoesNotHoldUpTheWindowThread) {
    library_.SetPort(QStringLiteral("ttyACM3"), {true, QStringLiteral("SN1"), 1});
    library_.HoldAnswers();
    bool heldMeanwhile = false;
    QTimer::singleShot(0, [&] {
        heldMeanwhile = library_.WaitUntilHeld();
        library_.ReleaseAnswers();
    });
    EXPECT_NE(TfCommunForm::Obtain(device_), 0u);
    EXPECT_TRUE(heldMeanwhile);
    EXPECT_EQ(library_.Attempts(QStringLiteral("ttyACM3")), 1) << "the first attempt found it";
    EXPECT_EQ(device_.Serial(), QStringLiteral("SN1"));
}

TEST_F(ConnectionWindow, TheWorkerRetriesUntilTheDeviceAnswers) {
    library_.SetPort(QStringLiteral("ttyACM3"), {true, QStringLiteral("SN1"), 4});
    TfCommunForm window(device_, nullptr, 0);
    EXPECT_TRUE(window.Run());
    EXPECT_EQ(device_.Serial(), QStringLiteral("SN1"));
    EXPECT_EQ(library_.Attempts(QStringLiteral("ttyACM3")), 4);
    EXPECT_EQ(library_.LiveHandles(), 1);
}

TEST_F(ConnectionWindow, CancelLeavesNoDeviceObject) {
    library_.SetPort(QStringLiteral("ttyACM3"), {true, QString(), 1});  // opens, never answers
    TfCommunForm window(device_, nullptr, 0);
    QTimer::singleShot(0, [&] {
        for (QPushButton* button : window.findChildren<QPushButton*>()) {
            button->click();
        }
    });
    EXPECT_FALSE(window.Run());
    EXPECT_EQ(device_.Handle(), 0u);
    EXPECT_EQ(library_.LiveHandles(), 0);
    EXPECT_TRUE(device_.Serial().isEmpty());
}

}  // namespace
}  // namespace palvex
