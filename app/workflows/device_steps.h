#pragma once

#include <functional>

#include "DeviceLibrary.h"

namespace palvex {

// Obtains the device object (through the connection window in the program); 0
// when there is none or the user cancelled.
using DeviceObtainer = std::function<DeviceHandle()>;

// Asks "Please activate home screen of the Device." (Retry/Cancel) until the
// device shows its home screen: false when the user cancelled.
bool WaitForHomeScreen(DeviceLibrary& library, DeviceHandle device);

}  // namespace palvex
