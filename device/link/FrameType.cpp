/*
 * Maps each frame type to the upper-case name that error texts show, such as the link's FrameError
 * and ParseError messages. Request types get CMD_ names and the three completion types get EVT_
 * names.
 */
#include "FrameType.h"

namespace palvex {

std::string_view frameTypeName(FrameType type) {
    // Every listed case returns from inside the switch, and there is no default branch; a value
    // that matches none of the cases falls out to the fallback below.
    switch (type) {
        case FrameType::CmdGetSystemInfo:
            return "CMD_GET_SYSTEM_INFO";
        case FrameType::CmdGetDeviceWindow:
            return "CMD_GET_DEVICE_WINDOW";
        case FrameType::CmdStartTest:
            return "CMD_START_TEST";
        case FrameType::CmdCancelTest:
            return "CMD_CANCEL_TEST";
        case FrameType::CmdStartCalibration:
            return "CMD_START_CALIBRATION";
        case FrameType::CmdCancelCalibration:
            return "CMD_CANCEL_CALIBRATION";
        case FrameType::CmdReboot:
            return "CMD_REBOOT";
        case FrameType::CmdRwEnd:
            return "CMD_RW_END";
        case FrameType::CmdRwBegin:
            return "CMD_RW_BEGIN";
        case FrameType::CmdGetProtocol:
            return "CMD_GET_PROTOCOL";
        case FrameType::CmdSetProtocol:
            return "CMD_SET_PROTOCOL";
        case FrameType::CmdGetCalibration:
            return "CMD_GET_CALIBRATION";
        case FrameType::CmdSetCalibration:
            return "CMD_SET_CALIBRATION";
        case FrameType::CmdGetSystemControl:
            return "CMD_GET_SYSTEM_CONTROL";
        case FrameType::CmdSetSystemControl:
            return "CMD_SET_SYSTEM_CONTROL";
        case FrameType::CmdGetSettings:
            return "CMD_GET_SETTINGS";
        case FrameType::CmdSetSettings:
            return "CMD_SET_SETTINGS";
        case FrameType::CmdGetPersonList:
            return "CMD_GET_PERSON_LIST";
        case FrameType::CmdPutPerson:
            return "CMD_PUT_PERSON";
        case FrameType::CmdDeletePerson:
            return "CMD_DELETE_PERSON";
        case FrameType::CmdGetPerson:
            return "CMD_GET_PERSON";
        case FrameType::CmdGetPatternList:
            return "CMD_GET_PATTERN_LIST";
        case FrameType::CmdPutPattern:
            return "CMD_PUT_PATTERN";
        case FrameType::CmdDeletePattern:
            return "CMD_DELETE_PATTERN";
        case FrameType::CmdGetPattern:
            return "CMD_GET_PATTERN";
        case FrameType::CmdGetMeasurementList:
            return "CMD_GET_MEASUREMENT_LIST";
        case FrameType::CmdDeleteMeasurement:
            return "CMD_DELETE_MEASUREMENT";
        case FrameType::CmdGetMeasurement:
            return "CMD_GET_MEASUREMENT";
        case FrameType::CmdUploadBegin:
            return "CMD_UPLOAD_BEGIN";
        case FrameType::CmdUploadData:
            return "CMD_UPLOAD_DATA";
        case FrameType::CmdUploadEnd:
            return "CMD_UPLOAD_END";
        case FrameType::CmdDownloadFile:
            return "CMD_DOWNLOAD_FILE";
        // These are the completion frames; their names appear in the error thrown when a
        // completion frame carries no message after its code byte.
        case FrameType::EvtTestResult:
            return "EVT_TEST_RESULT";
        case FrameType::EvtTestState:
            return "EVT_TEST_STATE";
        case FrameType::EvtCalibrationResult:
            return "EVT_CALIBRATION_RESULT";
    }
    // This is returned for any value that no case names, so callers always get a printable name.
    return "UNKNOWN";
}

}  // namespace palvex
