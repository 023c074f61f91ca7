#pragma once

#include <QString>

#include "log_types.h"

namespace palvex {

// Where LogMessage shows its boxes: the program installs one that opens modal
// boxes on the user-interface thread, tests install one that records them.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Returns once the user has seen the message.
    virtual void showMessage(TMyMsgType type, const QString& text) = 0;
};

// The sink is not owned; nullptr shows nothing.
void setMessageSink(MessageSink* sink);

}  // namespace palvex
