#pragma once

#include "MessageSink.h"

// Shows LogMessage's boxes as modal message boxes on the user-interface
// thread; a worker thread waits until the user has closed the box.
class MessageBoxSink : public palvex::MessageSink {
public:
    void showMessage(palvex::TMyMsgType type, const QString& text) override;
    bool confirm(palvex::TMyMsgType type, const QString& text) override;
};
