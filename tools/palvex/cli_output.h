#pragma once

#include <QString>
#include <QTextStream>

#include "MessageSink.h"

// The tool's two streams: results on standard output, messages on standard error.
namespace palvex::cli {

QTextStream& out();
QTextStream& err();

// Writes "palvex: " + message on standard error and returns the failure exit code 1.
int fail(const QString& message);

// Messages the program would show in boxes go to standard error.
class StderrSink : public MessageSink {
public:
    void showMessage(TMyMsgType type, const QString& text) override;
};

}  // namespace palvex::cli
