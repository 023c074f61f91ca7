#pragma once

#include <cstdint>
#include <string_view>

namespace palvex {

// Every frame type of the device's command set. A reply carries the type of its request;
// the Evt* frames are sent by the device on its own while a test or a calibration runs.
enum class FrameType : uint8_t {
    CmdGetSystemInfo = 0x00,
    CmdGetDeviceWindow = 0x01,
    CmdStartTest = 0x08,
    CmdCancelTest = 0x09,
    CmdStartCalibration = 0x0A,
    CmdCancelCalibration = 0x0B,
    CmdReboot = 0x0D,
    CmdRwEnd = 0x0E,
    CmdRwBegin = 0x0F,
    CmdGetProtocol = 0x10,
    CmdSetProtocol = 0x11,
    CmdGetCalibration = 0x18,
    CmdSetCalibration = 0x19,
    CmdGetSystemControl = 0x1A,
    CmdSetSystemControl = 0x1B,
    CmdGetSettings = 0x1C,
    CmdSetSettings = 0x1D,
    CmdGetPersonList = 0x20,
    CmdPutPerson = 0x21,
    CmdDeletePerson = 0x22,
    CmdGetPerson = 0x23,
    CmdGetPatternList = 0x28,
    CmdPutPattern = 0x29,
    CmdDeletePattern = 0x2A,
    CmdGetPattern = 0x2B,
    CmdGetMeasurementList = 0x30,
    CmdDeleteMeasurement = 0x32,
    CmdGetMeasurement = 0x33,
    CmdUploadBegin = 0x40,
    CmdUploadData = 0x41,
    CmdUploadEnd = 0x42,
    CmdDownloadFile = 0x43,
    EvtTestResult = 0xF1,
    EvtTestState = 0xF2,
    EvtCalibrationResult = 0xF4,
};

// True for the frames the device sends unasked (test taps, test state, calibration result).
constexpr bool isCompletionFrame(FrameType type) {
    return type == FrameType::EvtTestResult || type == FrameType::EvtTestState ||
           type == FrameType::EvtCalibrationResult;
}

// The command set's name of a frame type ("CMD_GET_SYSTEM_INFO"); "UNKNOWN" for others.
std::string_view frameTypeName(FrameType type);

}  // namespace palvex
