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
    // Asks with the buttons OK and Cancel; true for OK. A sink that cannot ask
    // shows the text and answers Cancel, the choice that changes nothing.
    virtual bool confirm(TMyMsgType type, const QString& text) {
        showMessage(type, text);
        return false;
    }
};

// The sink is not owned; nullptr shows nothing.
void setMessageSink(MessageSink* sink);

}  // namespace palvex
