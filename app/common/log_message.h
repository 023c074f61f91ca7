#pragma once

#include <QDate>
#include <QString>

#include "log_types.h"

// The one routine for diagnostic lines and plain message boxes.
namespace palvex {

// Shows the text in a box of its type (not for mmNth), then appends
// "[kinds] [type] text" to the file of each kind whose log.* path is not blank.
// Safe to call from any thread; worker threads pass mmNth.
void LogMessage(const QString& text, TMyLogTypes kinds, TMyMsgType type = mmNth);

// Logs the text like LogMessage and asks through the message sink with OK and
// Cancel: true for OK; false without a sink or after the message loop ended.
bool ConfirmMessage(const QString& text, TMyLogTypes kinds, TMyMsgType type);

// Relative log paths resolve against this folder (default: the program's data folder + "/logs").
void setLogFolder(const QString& folder);

// After the message loop has ended, messages are dropped.
void setMessageLoopEnded(bool ended);

// The log line without its date and time: "[mlApp, mlData] [mmNth] text".
QString composeLogLine(const QString& text, TMyLogTypes kinds, TMyMsgType type);

// The file a path template names on the given day: "%y", "%m", "%d" become the
// four-digit year, month and day; "\" separators become "/".
QString expandLogPath(const QString& pathTemplate, const QDate& day, const QString& folder);

}  // namespace palvex
