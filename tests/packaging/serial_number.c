/* A lab's own program against the installed device library: prints the serial number. */
#include <palvex/device.h>
#include <stdio.h>

int main(int argc, char** argv) {
    PalvexDeviceHandle device = argc > 1 ? NewPalvexDevice(argv[1], "") : 0;
    if (!device) {
        fprintf(stderr, "cannot open the device's port\n");
        return 1;
    }
    printf("%s\n", PalvexDeviceGetDeviceSerial(device));
    DeletePalvexDevice(device);
    return 0;
}
