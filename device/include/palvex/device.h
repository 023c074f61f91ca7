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
 * - Failures are results. The reason of each failure goes as one line to the log sink
 *   (standard error unless the host sets one); the library never writes to standard output.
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

/* Receives one diagnostic line (zero-terminated UTF-8, no line break) with the `context` given
 * to PalvexDeviceSetLogSink. The line is valid during the call only. */
typedef void (*PalvexDeviceLogSink)(void* context, const char* line);

/* Sends the library's diagnostic lines to `sink` instead of standard error; a null sink
 * restores standard error. One sink serves every device object: set it before creating the
 * first one, not while another thread uses the library. */
PALVEX_API void PalvexDeviceSetLogSink(PalvexDeviceLogSink sink, void* context);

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

/* ---- Device settings, clock and calibration ---------------------------------------- */

/* Sets the device's clock to now and its time-zone rule to this system's zone.
 * @retval 1 stored  @retval -1 refused or no reply */
PALVEX_API int32_t PalvexDeviceSetTime(PalvexDeviceHandle device);

/* Changes the power timings (seconds), keeping every other setting.
 * @retval 1 stored  @retval -1 refused or no reply  @retval -2 the device gave no settings */
PALVEX_API int32_t PalvexDeviceSetPowerSettings(PalvexDeviceHandle device, int32_t dim, int32_t off,
                                                int32_t suspend, int32_t powerDown);

/* Changes the temperature supervision (enabled when > 0; limits in degrees Celsius).
 * Results as PalvexDeviceSetPowerSettings. */
PALVEX_API int32_t PalvexDeviceSetTempSettings(PalvexDeviceHandle device, int32_t enabled,
                                               int32_t maxOff, int32_t maxWarn, int32_t minOff,
                                               int32_t minWarn);

/* Changes the device-wide warning thresholds.
 * @retval 1 stored  @retval -1 refused  @retval -2 the device gave no thresholds */
PALVEX_API int32_t PalvexDeviceSetWarnings(PalvexDeviceHandle device, int32_t excessiveNoise,
                                           int32_t tapTimeTooLong, int32_t probeJump);

/* Writes the device's calibration, power and temperature settings and warning thresholds
 * into the one row of table device_info.
 * @retval 1 written  @retval -2 no calibration or settings from the device, or warning
 *         thresholds that could not be read (a device that refuses them gets zeros)
 * @retval 0 the database could not be opened or written */
PALVEX_API int32_t PalvexDeviceGetCalibration(PalvexDeviceHandle device);

/* Stores calibration constants, keeping the calibration's other fields.
 * @retval 1 stored  @retval -2 no calibration to change  @retval -1 refused */
PALVEX_API int32_t PalvexDeviceSetCalibration(PalvexDeviceHandle device, int32_t preloadForce,
                                              int32_t dynamicPreload, int32_t tapForce,
                                              int32_t probeMass, int32_t g0, int32_t g1,
                                              int32_t gx0, int32_t gx1, int32_t gz0, int32_t gz1,
                                              int32_t preloadForceCompensation);

/* Starts a calibration run.
 * @return 2, the run's uid for PalvexDeviceCancelCalibration; -1 not started */
PALVEX_API int32_t PalvexDeviceStartCalibrate(PalvexDeviceHandle device);

/* Waits for one frame from the device; call again until the result is not -1. A calibration
 * result is written to table calibration_info.
 * @return the measured force (0 or more) of a successful run
 * @retval -2 the run ended without success (its row is written; its force is not returned)
 * @retval -1 no result yet, or the database could not be opened */
PALVEX_API int32_t PalvexDeviceLookForCalibrationEnd(PalvexDeviceHandle device);

/* Cancels the calibration run with the uid the start returned.
 * @return 1 accepted, the device's non-zero code when refused, 0 no reply */
PALVEX_API int32_t PalvexDeviceCancelCalibration(PalvexDeviceHandle device, uint32_t uidLow,
                                                 uint32_t uidHigh);

/* ---- Maintenance ---------------------------------------------------------------------- */

/* Deletes a person on the device.  @retval 1 deleted  @retval -2 refused or no reply */
PALVEX_API int32_t PalvexDeviceDeletePerson(PalvexDeviceHandle device, uint32_t uidLow,
                                            uint32_t uidHigh);

/* Deletes every pattern on the device.
 * @retval 1 all deleted  @retval -1 a delete was refused  @retval -2 no pattern list */
PALVEX_API int32_t PalvexDeviceErasePatterns(PalvexDeviceHandle device);

/* Restarts the device.  @retval 1 accepted  @retval -1 refused or no reply */
PALVEX_API int32_t PalvexDeviceMain_reboot(PalvexDeviceHandle device);

/* ---- Firmware and log ----------------------------------------------------------------- */

/* Sends the firmware image at `imagePath` in 4096-byte chunks; the percentage sent is kept
 * in column FW_progress of the device's myomeeter row while the call runs.
 * @retval 1 the device accepted the whole image
 * @retval -1 otherwise (an empty or unreadable image is refused before anything is sent) */
PALVEX_API int32_t PalvexDeviceMain_fwupd(PalvexDeviceHandle device, const char* imagePath);

/* Fetches the device's log into the text file `outputPath`.
 * @retval 0 written  @retval -1 no log from the device, or the file could not be written */
PALVEX_API int32_t PalvexDeviceSaveLog(PalvexDeviceHandle device, const char* outputPath);

/* ---- Test measuring ------------------------------------------------------------------- */

/* Starts test taps with the given tap time (tenths of a millisecond), delay (ms), warning
 * thresholds and mid-point LED (non-zero = on).
 * @return 1, the test's uid for PalvexDeviceCancelTestMeasuring, when the device accepted;
 *         minus the device's reply code when it refused; 0 when no reply arrived */
PALVEX_API int64_t PalvexDeviceStartTestMeasuring(PalvexDeviceHandle device, int32_t tapTime,
                                                  int32_t delay, int32_t excessiveNoise,
                                                  int32_t tapTimeTooLong, int32_t probeJump,
                                                  int32_t midpointLed);

/* Waits for the next tap and stores it (tables test_measurement, raw_graph, test_spekter up
 * to `highestFrequency` Hz); call again for each tap.
 * @retval 1 a tap was stored  @retval -10 the device ended the test  @retval -1 failure */
PALVEX_API int32_t PalvexDeviceLookForTestMeasuringEnd(PalvexDeviceHandle device, int32_t delay,
                                                       int32_t highestFrequency);

/* Cancels the test with the uid the start returned.
 * @return the device's reply code (0 accepted); -1 no reply */
PALVEX_API int32_t PalvexDeviceCancelTestMeasuring(PalvexDeviceHandle device, uint32_t uidLow,
                                                   uint32_t uidHigh);

/* Replaces the device's patterns by one test pattern (tap time and delay as decimal texts).
 * @retval 1 prepared  @retval -1 a text is no whole decimal number within 32 bits (nothing
 * is sent)  @retval -2 no pattern list or protocol, or a delete or store refused
 * @retval -3 the protocol store was refused */
PALVEX_API int32_t PalvexDeviceInitTest(PalvexDeviceHandle device, const char* tapTime,
                                        const char* delay);

/* Self-test: filters the first result of the first measurement on the device into the test
 * tables, then deletes the device's measurements that the database already holds. A device
 * that refuses to give its calibration gets the calibration defaults in the tap row.
 * @retval 1 done  @retval -1 no valid system information
 * @retval -2 a step failed (the calibration included, when it got no valid reply) */
PALVEX_API int32_t PalvexDeviceTest(PalvexDeviceHandle device, int32_t unused);

/* ---- Registration, download information and download ------------------------------- */

/* Registers the device by its serial number in table myomeeter.
 * @return the key of the device's row (> 0), the existing one when already registered
 * @retval -1 no reply, refused, or system information of an unknown version
 * @retval 0  the database could not be opened or written */
PALVEX_API int64_t PalvexDeviceDetectAndSaveDevice(PalvexDeviceHandle device);

/* Queues the measurements of the device's current protocol in table download_queue and writes
 * the counts of subjects, patterns and measurements into device_message.
 * @return the uid of the device's protocol
 * @retval 0  the device holds no protocol (it refuses the request; the counts are then 0), or
 *            the database could not be opened (both tables are then left as they were)
 * @retval -1 the protocol or the measurement list could not be read (no reply, a spoiled or
 *            unparsable reply, a refused list): both tables are left empty, without a message,
 *            so nothing reads as "nothing to download" */
PALVEX_API int64_t PalvexDeviceGetDownloadInfo(PalvexDeviceHandle device);

/* Queues every measurement on the device and writes their number into device_message.
 * @retval 0  queued, or the database could not be opened
 * @retval -1 the measurement list could not be read; both tables are left empty, without a
 *            message */
PALVEX_API int64_t PalvexDeviceGetFullDataDownloadInfo(PalvexDeviceHandle device);

/* Queues every person on the device (shown before erasing them) and writes their number into
 * device_message.
 * @return the number of persons
 * @retval -1 the person list could not be read (both tables are then left empty, without a
 *            message), or the database could not be opened */
PALVEX_API int32_t PalvexDeviceGetFullEraseInfo(PalvexDeviceHandle device);

/* Whether the device holds measurements of its current protocol. No database access.
 * @retval 1  at least one
 * @retval 0  none, or the device holds no protocol (it refuses the request)
 * @retval -1 cannot tell: the protocol or the measurement list could not be read. Callers must
 *            not treat this as 0: an upload would deactivate results never downloaded. */
PALVEX_API int32_t PalvexDeviceCheckActiveMeasurements(PalvexDeviceHandle device);

/* Stores the subjects of the device's protocol that the database lacks and stops at the next
 * subject created on the device with a name only. Pass 0 first (the list starts over), then
 * the uid the previous call returned: that subject is first written back to the device.
 * @return the uid of a subject stored without data (> 0; its name through
 *         PalvexDeviceGetLastEmptyPersonName)
 * @retval 0  no such subject is left; a person the device refuses to give is skipped
 * @retval -2 no protocol (or person list), the write-back refused or unanswered, a person that
 *            could not be read, or a database failure (that person's rows are rolled back) */
PALVEX_API int64_t PalvexDeviceDetectAndSavePersons(PalvexDeviceHandle device, uint32_t previousLow,
                                                    uint32_t previousHigh);

/* The same over every person on the device. */
PALVEX_API int64_t PalvexDeviceDetectAndSaveAllPersons(PalvexDeviceHandle device,
                                                       uint32_t previousLow, uint32_t previousHigh);

/* Names `operatorName` in the device's protocol ("Op. " + name as its name), stores the
 * protocol with its patterns in the database. The device stays in RW mode until the next
 * measurement download. A pattern the device refuses is left out (its measurements then fail
 * to download).
 * @return the protocol uid
 * @retval -1 no protocol, refused, a pattern that could not be read (no reply, a spoiled
 *            reply), or a database failure */
PALVEX_API int64_t PalvexDevicePrepareProtocolDownload(PalvexDeviceHandle device,
                                                       const char* operatorName);

/* Creates the protocol "Full device data download" and adds every pattern of the device.
 * @return its key
 * @retval -1 no pattern list, a pattern that could not be read, or a database failure */
PALVEX_API int64_t PalvexDevicePrepareFullDownload(PalvexDeviceHandle device,
                                                   const char* operatorName);

/* Stores one measurement into the protocol with the given key: its series, results with their
 * validity marks, and graphs, in one transaction (whole or not at all). A measurement stored
 * before is not stored again.
 * @return the key of the measured subject (> 0)
 * @retval 0 the device does not give the measurement, or it could not be stored (a result's
 *         position missing in the database, a database failure) */
PALVEX_API int64_t PalvexDeviceDownloadMeasurement(PalvexDeviceHandle device,
                                                   uint32_t measurementLow,
                                                   uint32_t measurementHigh, uint32_t protocolLow,
                                                   uint32_t protocolHigh);

/* The protocol preparation and every measurement of the protocol not yet stored.
 * @return the protocol uid  @retval 0 the device lists no measurements
 * @retval -1 no protocol, the measurement list or a measurement could not be read (those
 *            before it are stored; a new call completes the rest), or a database failure
 * @retval -2 the protocol store refused */
PALVEX_API int64_t PalvexDeviceDownloadProtocolMeasurements(PalvexDeviceHandle device,
                                                            const char* operatorName);

/* ---- Protocol upload ---------------------------------------------------------------- */

/* Sends the protocol with the given uid from the database to the device: the protocol, each
 * subject with its newest property set, each pattern with all its positions. Adding persons on
 * the device is allowed when `allowAddingPersons` is non-zero.
 * @retval 1 sent
 * @retval 0 the protocol is not in the database, or the database could not be read
 * @retval -1 a protocol store was refused or unanswered, or the device's protocol could not be
 *         read (a device that refuses it, having none, gets a new one)
 * @retval -2 a person or pattern store was refused or unanswered, or the device's copy of a
 *         person or pattern could not be read (one it refuses is sent new) */
PALVEX_API int32_t PalvexDeviceUploadProtocol(PalvexDeviceHandle device, uint32_t protocolLow,
                                              uint32_t protocolHigh, int32_t allowAddingPersons);

/* Gives the device's protocol a new uid, keeping its content (deactivates the downloaded
 * results on the device).
 * @retval 1 stored
 * @retval -1 refused or unanswered, or the protocol could not be read (nothing is sent then:
 *         an empty protocol would replace the device's content) */
PALVEX_API int32_t PalvexDeviceCopyEmptyProtocol(PalvexDeviceHandle device, uint32_t protocolLow,
                                                 uint32_t protocolHigh);

/* Allows (non-zero) or forbids (0) adding persons on the device.
 * @retval 1 stored  @retval -2 no protocol on the device, or no reply  @retval -3 refused */
PALVEX_API int32_t PalvexDeviceSetProtocolAddUser(PalvexDeviceHandle device, int32_t allow);

#ifdef __cplusplus
}
#endif

#endif /* PALVEX_DEVICE_H */
