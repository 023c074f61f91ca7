/*
 * Implements the two commands that do more than forward to the link: the window query reads one
 * reply byte, and the download parses its reply message.
 */
#include "DeviceCommands.h"

namespace palvex {

int DeviceCommands::getDeviceWindow() {
    Reply reply = m_link.exchange(FrameType::CmdGetDeviceWindow);
    if (!reply.accepted()) {
        throw RefusedError(reply.type, reply.code);
    }
    if (reply.body().empty()) {
        throw ParseError("CMD_GET_DEVICE_WINDOW reply without the screen number");
    }
    // Only the first body byte counts; any further bytes are ignored.
    return reply.body().front();
}

DownloadResp DeviceCommands::downloadFile(const DownloadReq& request) {
    DownloadResp response;
    m_link.parseBody(m_link.exchangeMessage(FrameType::CmdDownloadFile, request), response);
    return response;
}

}  // namespace palvex
