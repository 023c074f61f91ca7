#pragma once

#include <cstdint>
#include <span>

#include "DeviceLink.h"
#include "palvex.pb.h"

namespace palvex {

// The device's command set: one call per request frame. Message requests return the parsed
// reply or throw; raw requests return the reply code for the caller to judge.
class DeviceCommands {
public:
    explicit DeviceCommands(DeviceLink& link) : m_link(link) {}

    SystemInfo getSystemInfo() { return get<SystemInfo>(FrameType::CmdGetSystemInfo); }
    // The screen the device shows (kHomeScreen on its home screen). Throws RefusedError, or
    // ParseError when the reply lacks the value byte.
    int getDeviceWindow();

    // The end notice of an earlier (cancelled) test arrives before this start's
    // reply; it is dropped so that it does not end the new test. A tap that arrives before
    // the reply is kept.
    uint8_t startTest(const Pattern::Profile& profile) {
        const uint8_t code = m_link.exchangeMessage(FrameType::CmdStartTest, profile).code;
        m_link.dropKeptCompletions(isTestEnd);
        return code;
    }
    // Whether a completion frame says that the device ended its test.
    static bool isTestEnd(const Frame& frame) {
        return frame.type == FrameType::EvtTestState && frame.payload.size() >= 2 &&
               frame.payload[1] == 0;
    }
    uint8_t cancelTest(uint64_t uid) { return raw(FrameType::CmdCancelTest, uid); }
    uint8_t startCalibration() { return raw(FrameType::CmdStartCalibration, kCalibrationValue); }
    uint8_t cancelCalibration(uint64_t uid) { return raw(FrameType::CmdCancelCalibration, uid); }
    uint8_t reboot() { return m_link.exchange(FrameType::CmdReboot).code; }
    uint8_t rwBegin() { return m_link.exchange(FrameType::CmdRwBegin).code; }
    uint8_t rwEnd() { return m_link.exchange(FrameType::CmdRwEnd).code; }

    Protocol getProtocol() { return get<Protocol>(FrameType::CmdGetProtocol); }
    void setProtocol(const Protocol& p) { m_link.sendMessage(FrameType::CmdSetProtocol, p); }
    Calibration getCalibration() { return get<Calibration>(FrameType::CmdGetCalibration); }
    void setCalibration(const Calibration& c) {
        m_link.sendMessage(FrameType::CmdSetCalibration, c);
    }
    SystemControl getSystemControl() { return get<SystemControl>(FrameType::CmdGetSystemControl); }
    void setSystemControl(const SystemControl& c) {
        m_link.sendMessage(FrameType::CmdSetSystemControl, c);
    }
    Settings getSettings() { return get<Settings>(FrameType::CmdGetSettings); }
    void setSettings(const Settings& s) { m_link.sendMessage(FrameType::CmdSetSettings, s); }

    PersonList getPersonList() { return get<PersonList>(FrameType::CmdGetPersonList); }
    void putPerson(const Person& p) { m_link.sendMessage(FrameType::CmdPutPerson, p); }
    void deletePerson(uint64_t uid) { m_link.sendValue(FrameType::CmdDeletePerson, uid); }
    Person getPerson(uint64_t uid) {
        return m_link.requestMessage<Person>(FrameType::CmdGetPerson, uid);
    }

    PatternList getPatternList() { return get<PatternList>(FrameType::CmdGetPatternList); }
    void putPattern(const Pattern& p) { m_link.sendMessage(FrameType::CmdPutPattern, p); }
    void deletePattern(uint64_t uid) { m_link.sendValue(FrameType::CmdDeletePattern, uid); }
    Pattern getPattern(uint64_t uid) {
        return m_link.requestMessage<Pattern>(FrameType::CmdGetPattern, uid);
    }

    MeasurementList getMeasurementList() {
        return get<MeasurementList>(FrameType::CmdGetMeasurementList);
    }
    void deleteMeasurement(uint64_t uid) { m_link.sendValue(FrameType::CmdDeleteMeasurement, uid); }
    Measurement getMeasurement(uint64_t uid) {
        return m_link.requestMessage<Measurement>(FrameType::CmdGetMeasurement, uid);
    }

    void uploadBegin(const UploadReq& r) { m_link.sendMessage(FrameType::CmdUploadBegin, r); }
    uint8_t uploadData(std::span<const uint8_t> chunk) {
        return m_link.exchange(FrameType::CmdUploadData, chunk).code;
    }
    uint8_t uploadEnd() { return m_link.exchange(FrameType::CmdUploadEnd).code; }
    DownloadResp downloadFile(const DownloadReq& request);

    // The next completion frame (test tap, test state, calibration result).
    Frame awaitCompletion() { return m_link.receiveAny(); }

    // The message a completion frame carries after its code byte, which the PC does not
    // judge. Throws ParseError when there is none or it does not parse.
    template <class M>
    M completionMessage(const Frame& frame) {
        if (frame.payload.size() < 2) {
            throw ParseError(std::string(frameTypeName(frame.type)) + " frame without a message");
        }
        M message;
        m_link.parseBody(Reply{frame.type, 0, frame.payload}, message);
        return message;
    }

    // Runs a change on the device inside RW mode. The begin frame's answer does not matter;
    // the end frame is sent only when `store` returns, so a refused store (which throws)
    // leaves the device in RW mode until the next change ends it.
    template <class Store>
    void inRwMode(Store&& store) {
        enterRwMode();
        store();
        leaveRwMode();
    }

    // The RW-mode frames as operations send them: whether and how the device answers does
    // not decide the operation.
    void enterRwMode() {
        ignoreAnswer([this] { rwBegin(); });
    }
    void leaveRwMode() {
        ignoreAnswer([this] { rwEnd(); });
    }

    static constexpr int kHomeScreen = 3;
    // The only SystemInfo version whose fields the PC knows how to read.
    static constexpr int kSystemInfoVersion = 1;
    // The value the calibration start frame carries, and the uid that cancels it.
    static constexpr uint64_t kCalibrationValue = 2;

private:
    template <class M>
    M get(FrameType type) {
        return m_link.requestMessage<M>(type);
    }
    uint8_t raw(FrameType type, uint64_t value) { return m_link.exchangeValue(type, value).code; }

    template <class F>
    static void ignoreAnswer(F&& f) {
        try {
            f();
        } catch (const LinkError&) {
            // Deliberately not logged: devices differ in whether they answer these frames,
            // and the store that follows fails with its own reason when the link is gone.
        }
    }

    DeviceLink& m_link;
};

}  // namespace palvex
