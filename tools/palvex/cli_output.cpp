/*
 * Function-local statics are created on first use and shared by every caller, so all commands
 * write through the same two buffered streams.
 */
#include "cli_output.h"

#include <cstdio>

namespace palvex::cli {

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

int fail(const QString& message) {
    // Qt::endl flushes, so the message appears before the process exits.
    err() << "palvex: " << message << Qt::endl;
    return 1;
}

void StderrSink::showMessage(TMyMsgType, const QString& text) {
    err() << text << Qt::endl;
}

}  // namespace palvex::cli
