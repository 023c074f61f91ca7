/* The myometer's device library: a flat C interface around one opaque device object per
 * attached device. Every call talks to the device over its serial port; calls that store
 * device data write rows into the database file named at creation.
 *
 * Conventions:
 * - A handle of 0 (NULL) is accepted by every call and gives that call's failure value.
 * - 64-bit uids and keys are passed as two 32-bit halves, low half first.
 * - Texts are zero-terminated UTF-8. A returned text belongs to the device object and stays
 *   valid until the next call on the same handle or its deletion; copy it at once.
 * - A device object must be used by one thread at a time. The library starts no threads.
 */
#ifndef PALVEX_DEVICE_H
#define PALVEX_DEVICE_H

#include <stdint.h>

#if defined(_WIN32)
#if defined(PALVEX_DEVICE_BUILD)
#define PALVEX_API __declspec(dllexport)
#else
#define PALVEX_API __declspec(dllimport)
#endif
#else
#define PALVEX_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque device object; pointer-sized. */
typedef struct PalvexDeviceObject* PalvexDeviceHandle;

/* The screen number of PalvexDeviceGetDeviceWindow that means the device's home screen. */
#define PALVEX_HOME_SCREEN 3

/* Opens the serial port `portName` (a name such as "ttyACM0" is looked up under /dev; a path
 * is used as it is) and remembers `databasePath` for the calls that store device data.
 * @return the device object; 0 when the port cannot be opened. */
PALVEX_API PalvexDeviceHandle NewPalvexDevice(const char* portName, const char* databasePath);

/* Closes the port and frees the device object. Sends nothing. 0 is ignored. */
PALVEX_API void DeletePalvexDevice(PalvexDeviceHandle device);

/* Sets the 8-bit code page the device's texts use on the wire (an iconv name such as
 * "WINDOWS-1252", the default, or "WINDOWS-1257").
 * @retval 1 set
 * @retval 0 unknown code page or no device; the previous code page stays */
PALVEX_API int32_t PalvexDeviceSetCodePage(PalvexDeviceHandle device, const char* codePage);

/* The device's serial number; "" when the device gives no valid answer. */
PALVEX_API const char* PalvexDeviceGetDeviceSerial(PalvexDeviceHandle device);

/* The device's firmware version; "" when the device gives no valid answer. */
PALVEX_API const char* PalvexDeviceGetDeviceFWVersion(PalvexDeviceHandle device);

/* Whether the device has Bluetooth.
 * @retval 1  the system information names a hardware version and a Bluetooth address
 * @retval 0  no Bluetooth address (or no hardware version)
 * @retval -1 no reply, or no device
 * @retval -2 the device refused the request
 * @retval -3 the reply is not valid system information
 * @retval -4 the system information is of an unknown version */
PALVEX_API int32_t PalvexDeviceHasDeviceBluetooth(PalvexDeviceHandle device);

/* The screen the device shows (PALVEX_HOME_SCREEN on its home screen).
 * @retval -1 no reply, refused, or a reply without the screen number */
PALVEX_API int32_t PalvexDeviceGetDeviceWindow(PalvexDeviceHandle device);

/* Puts the device into RW mode.
 * @retval 1  accepted
 * @retval -2 refused
 * @retval -1 no reply */
PALVEX_API int32_t PalvexDeviceRW(PalvexDeviceHandle device);

/* The operator named in the device's protocol; "" when the device has no protocol or does
 * not answer. */
PALVEX_API const char* PalvexDeviceGetProtocolOperator(PalvexDeviceHandle device);

/* The name of the last subject the person download found without data; "" when none. */
PALVEX_API const char* PalvexDeviceGetLastEmptyPersonName(PalvexDeviceHandle device);

#ifdef __cplusplus
}
#endif

#endif /* PALVEX_DEVICE_H */
