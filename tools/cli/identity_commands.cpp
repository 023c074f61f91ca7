// Commands that ask the device who it is and what it shows.
#include <cstdio>
#include <string>

#include "DeviceSession.h"
#include "commands.h"

namespace palvexctl {
namespace {

// Maps the integer the library gives for Bluetooth to the printed word. 1 and 0 are yes and no,
// and -2, -3 and -4 each name their own reason. Every other value, for example -1, is printed as
// "unknown (no reply)".
const char* bluetoothText(int32_t code) {
    switch (code) {
        case 1:
            return "yes";
        case 0:
            return "no";
        case -2:
            return "unknown (request refused)";
        case -3:
            return "unknown (invalid reply)";
        case -4:
            return "unknown (unsupported system information version)";
        default:
            return "unknown (no reply)";
    }
}

int info(CommandLine& line) {
    // The serial number is asked first. An empty serial is taken to mean the device did not
    // answer, so the command stops there and never asks the other three questions.
    DeviceSession device(line);
    std::string serial = PalvexDeviceGetDeviceSerial(device.handle());
    if (serial.empty()) {
        throw UsageError("the device on " + device.port() + " does not answer");
    }
    std::string firmware = PalvexDeviceGetDeviceFWVersion(device.handle());
    // These three answers are not checked for failure. Only a negative screen number is printed as
    // no reply; Bluetooth codes go through bluetoothText.
    int32_t bluetooth = PalvexDeviceHasDeviceBluetooth(device.handle());
    int32_t screen = PalvexDeviceGetDeviceWindow(device.handle());
    std::printf("Serial number:    %s\n", serial.c_str());
    std::printf("Firmware version: %s\n", firmware.c_str());
    std::printf("Bluetooth:        %s\n", bluetoothText(bluetooth));
    if (screen < 0) {
        std::printf("Screen:           unknown (no reply)\n");
    } else {
        // Prints the screen number, and adds the home-screen note only when it equals
        // PALVEX_HOME_SCREEN.
        std::printf("Screen:           %d%s\n", screen,
                    screen == PALVEX_HOME_SCREEN ? " (home screen)" : "");
    }
    return 0;
}

int rw(CommandLine& line) {
    DeviceSession device(line);
    // Only 1 succeeds. -2 is reported as a refusal and any other value as no answer. Both errors
    // are thrown as UsageError, which main turns into exit status 1.
    switch (PalvexDeviceRW(device.handle())) {
        case 1:
            std::printf("The device is in RW mode.\n");
            return 0;
        case -2:
            throw UsageError("the device refused RW mode");
        default:
            throw UsageError("the device on " + device.port() + " does not answer");
    }
}

int protocolOperator(CommandLine& line) {
    DeviceSession device(line);
    // Prints whatever text the library returns and exits 0 in every case, even on an empty line.
    std::printf("%s\n", PalvexDeviceGetProtocolOperator(device.handle()));
    return 0;
}

}  // namespace

// Each entry gives the name, the usage text after the name, the one-line summary, the longer help
// and the function to run, matching how main prints and calls them.
std::vector<Command> identityCommands() {
    return {
        {"info", "", "Show the device's serial number, firmware, Bluetooth and screen",
         "Asks the device for its system information and the screen it shows.", info},
        {"rw", "", "Put the device into RW mode", "Sends the RW-mode request alone.", rw},
        {"operator", "", "Print the operator of the device's protocol",
         "Prints an empty line when the device has no protocol or does not answer.",
         protocolOperator},
    };
}

}  // namespace palvexctl
