#pragma once

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "DeviceConnection.h"
#include "FakeDeviceLibrary.h"
#include "RecordingSink.h"
#include "TMyBase.h"
#include "database_choice.h"
#include "device_steps.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex::test {

// The device workflows' bench: a fresh program database, the library's fake
// with a device that answers on the configured port, the device connection
// over it (obtained silently) and the message sink. The one-time settings push
// is already done, so that it adds no calls.
class FakeDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        PalvexDBConn = &database_;
        path_ = folder_.filePath(QStringLiteral("lab.sdf"));
        ASSERT_TRUE(ChooseDatabase(path_));
        WriteSetting(keys::ComPort::Port, QStringLiteral("ttyACM0"));
        WriteSetting(keys::DeviceSettingsUpgrade, DefaultSettingOf(keys::DeviceSettingsUpgrade));
        library_.SetPort(QStringLiteral("ttyACM0"), {true, QStringLiteral("SN7"), 1});
    }
    void TearDown() override {
        library_.onCall = nullptr;
        PalvexDBConn = nullptr;
    }

    // The calls made so far that start with the prefix.
    QStringList callsOf(const QString& prefix) const {
        QStringList found;
        for (const QString& call : library_.Calls()) {
            if (call.startsWith(prefix)) {
                found << call;
            }
        }
        return found;
    }

    QTemporaryDir folder_;
    QString path_;
    TMyBase database_;
    FakeDeviceLibrary library_;
    DeviceConnection device_{library_};
    DeviceObtainer obtain_ = [this] { return device_.ObtainSilently(); };
    RecordingSink sink_;
};

}  // namespace palvex::test
