#pragma once

#include <QStringList>

#include <deque>

#include "MessageSink.h"
#include "log_message.h"

namespace palvex::test {

// Records the boxes LogMessage would show, and answers questions from a script
// (Cancel when the script is used up), while it lives.
class RecordingSink : public MessageSink {
public:
    RecordingSink() { setMessageSink(this); }
    ~RecordingSink() override { setMessageSink(nullptr); }
    void showMessage(TMyMsgType, const QString& text) override { shown << text; }
    bool confirm(TMyMsgType, const QString& text) override {
        asked << text;
        if (answers.empty()) {
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    QStringList shown;
    QStringList asked;
    std::deque<bool> answers;
};

}  // namespace palvex::test
