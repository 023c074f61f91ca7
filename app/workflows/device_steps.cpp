/*
 * Repeats a warning prompt until the library reports the home window, and gives the caller a
 * single continue-or-stop result.
 */
#include "device_steps.h"

#include <QObject>

#include "log_message.h"

namespace palvex {

bool WaitForHomeScreen(DeviceLibrary& library, DeviceHandle device) {
    while (library.GetDeviceWindow(device) != kHomeScreen) {
        if (!ConfirmMessage(QObject::tr("Please activate home screen of the Device."), mlApp,
                            mmWrn)) {
            return false;
        }
    }
    return true;
}

}  // namespace palvex
