// Test measuring: taps on a test object, filtered and analysed into the test tables.
#include <ctime>

#include "guarded.h"
#include "operations/test_measuring.h"

using namespace palvex;

extern "C" {

// The only export in this file that returns 64 bits; 0 on a null handle or exception. Any nonzero
// midpoint LED value means on, and the six settings go in parameter order.
int64_t PalvexDeviceStartTestMeasuring(PalvexDeviceHandle device, int32_t tapTime, int32_t delay,
                                       int32_t excessiveNoise, int32_t tapTimeTooLong,
                                       int32_t probeJump, int32_t midpointLed) {
    return guarded(__func__, device, int64_t{0}, [&](Device& d) {
        return startTestMeasuring(
            d.commands(), d.databasePath(),
            {tapTime, delay, excessiveNoise, tapTimeTooLong, probeJump, midpointLed != 0});
    });
}

// Passes the delay and highest frequency through, together with the database path; -1 on failure.
int32_t PalvexDeviceLookForTestMeasuringEnd(PalvexDeviceHandle device, int32_t delay,
                                            int32_t highestFrequency) {
    return guarded(__func__, device, int32_t{-1}, [&](Device& d) {
        return lookForTestMeasuringEnd(d.commands(), d.databasePath(), delay, highestFrequency);
    });
}

int32_t PalvexDeviceCancelTestMeasuring(PalvexDeviceHandle device, uint32_t uidLow,
                                        uint32_t uidHigh) {
    return guarded(__func__, device, int32_t{-1}, [&](Device& d) {
        return cancelTestMeasuring(d.commands(), joinUid(uidLow, uidHigh));
    });
}

// Tap time and delay arrive as text; a null one becomes an empty string, and failure gives -2.
int32_t PalvexDeviceInitTest(PalvexDeviceHandle device, const char* tapTime, const char* delay) {
    return guarded(__func__, device, int32_t{-2}, [&](Device& d) {
        return prepareTestPattern(d.commands(), tapTime ? tapTime : "", delay ? delay : "",
                                  std::time(nullptr));
    });
}

// The integer argument is ignored; the self test gets the database path and the host's current
// time.
int32_t PalvexDeviceTest(PalvexDeviceHandle device, int32_t /*unused*/) {
    return guarded(__func__, device, int32_t{-2}, [&](Device& d) {
        return selfTest(d.commands(), d.databasePath(), std::time(nullptr));
    });
}

}  // extern "C"
