#include "log_message.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include "MessageSink.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

constexpr std::array<const char*, 5> kindNames = {"mlApp", "mlData", "mlRead", "mlVQPlus",
                                                  "mlDebug"};
constexpr std::array<const char*, 4> typeNames = {"mmInf", "mmWrn", "mmErr", "mmNth"};
// The path setting of each kind; mlDebug goes to no file.
constexpr std::array<const char*, 4> pathKeys = {keys::log::app, keys::log::data, keys::log::read,
                                                 keys::log::vqcl};
// The cached settings are read again on every 12th message.
constexpr int refreshAfter = 10;

std::atomic<MessageSink*> messageSink{nullptr};
std::atomic<bool> messageLoopEnded{false};

// A kind's log file, kept open between lines: opening, creating the folder and
// closing for every line cost more than the line itself when each statement of
// a long database job is logged.
struct OpenLog {
    QString path;
    std::unique_ptr<QFile> file;
    // The path template, day and folder that `expanded` was made from.
    QString pathTemplate;
    QDate day;
    QString folder;
    QString expanded;
};

// The cached settings and the file writes share one lock.
struct LogState {
    std::mutex lock;
    std::array<QString, pathKeys.size()> paths;
    std::array<OpenLog, pathKeys.size()> files;
    QString format;
    int refreshCounter = -1;
    QString folder;
    QString defaultFolder;  // read again with the settings
    qint64 utcOffsetMs = 0;
};

LogState& state() {
    static LogState instance;
    return instance;
}

QString defaultFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("logs"));
}

// One pass over the format, formatting the time by hand: QDateTime::toString
// goes through the locale, and replacing each placeholder in turn copies the
// whole line each time, which cost more than writing it when every statement
// of a long database job is logged.
QString formatLine(const QString& format, const QDateTime& now, const QString& line) {
    const QDate date = now.date();
    const QTime time = now.time();
    QString result;
    result.reserve(format.size() + line.size() + 32);
    const auto padded = [&result](int value, int width) {
        const QString digits = QString::number(value);
        for (qsizetype i = digits.size(); i < width; ++i) {
            result += QLatin1Char('0');
        }
        result += digits;
    };
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar next = i + 1 < format.size() ? format[i + 1] : QChar();
        if (format[i] != QLatin1Char('%')) {
            result += format[i];
        } else if (next == QLatin1Char('D')) {
            padded(date.year(), 4);
            result += QLatin1Char('-');
            padded(date.month(), 2);
            result += QLatin1Char('-');
            padded(date.day(), 2);
            ++i;
        } else if (next == QLatin1Char('T')) {
            padded(time.hour(), 2);
            result += QLatin1Char(':');
            padded(time.minute(), 2);
            result += QLatin1Char(':');
            padded(time.second(), 2);
            result += QLatin1Char('.');
            padded(time.msec(), 3);
            ++i;
        } else if (next == QLatin1Char('M')) {
            result += line;
            ++i;
        } else {
            result += format[i];
        }
    }
    return result;
}

// Appends the line, opening the file again when the path changed (a new day, a
// new setting) or the file was closed at a settings refresh. Each line is flushed at once.
void appendLine(OpenLog& log, const QString& path, const QString& line) {
    if (!log.file || log.path != path) {
        log.path = path;
        QDir().mkpath(QFileInfo(path).absolutePath());
        log.file = std::make_unique<QFile>(path);
        if (!log.file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            log.file.reset();
            return;
        }
    }
    log.file->write(line.toUtf8() + '\n');
    log.file->flush();
}

}  // namespace

void setMessageSink(MessageSink* sink) {
    messageSink.store(sink);
}

void setLogFolder(const QString& folder) {
    LogState& log = state();
    std::lock_guard guard(log.lock);
    log.folder = folder;
}

void setMessageLoopEnded(bool ended) {
    messageLoopEnded.store(ended);
}

QString composeLogLine(const QString& text, TMyLogTypes kinds, TMyMsgType type) {
    QString line;
    line.reserve(text.size() + 48);
    line += QLatin1Char('[');
    bool first = true;
    for (std::size_t i = 0; i < kindNames.size(); ++i) {
        if (kinds & (1u << i)) {
            if (!first) {
                line += QLatin1String(", ");
            }
            line += QLatin1String(kindNames[i]);
            first = false;
        }
    }
    line += QLatin1String("] [");
    line += QLatin1String(typeNames[static_cast<std::size_t>(type)]);
    line += QLatin1String("] ");
    line += text;
    return line;
}

QString expandLogPath(const QString& pathTemplate, const QDate& day, const QString& folder) {
    QString path = pathTemplate.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    path.replace(QLatin1String("%y"), day.toString(QStringLiteral("yyyy")));
    path.replace(QLatin1String("%m"), day.toString(QStringLiteral("MM")));
    path.replace(QLatin1String("%d"), day.toString(QStringLiteral("dd")));
    return QDir::cleanPath(QDir(folder).absoluteFilePath(path));
}

namespace {

// Appends the line to the file of each kind whose log.* path is not blank.
void writeLogLine(const QString& text, TMyLogTypes kinds, TMyMsgType type) {
    const QString line = composeLogLine(text, kinds, type);
    LogState& log = state();
    std::lock_guard guard(log.lock);
    if (log.refreshCounter < 0) {
        QStringList names;
        for (const char* key : pathKeys) {
            names << QLatin1String(key);
        }
        names << QLatin1String(keys::log::format);
        const QStringList values = ReadSettings(names);
        for (std::size_t i = 0; i < pathKeys.size(); ++i) {
            log.paths[i] = values[static_cast<qsizetype>(i)];
            // Opened again at the next line, so a file removed meanwhile comes back.
            log.files[i].file.reset();
        }
        log.format = values.back();
        log.defaultFolder = defaultFolder();
        // Converting every line's time to local time looks up the time zone each
        // time; the offset is taken at each refresh instead.
        log.utcOffsetMs = QDateTime::currentDateTime().offsetFromUtc() * qint64{1000};
    }
    if (++log.refreshCounter > refreshAfter) {
        log.refreshCounter = -1;
    }
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(
        QDateTime::currentMSecsSinceEpoch() + log.utcOffsetMs, Qt::UTC);
    const QString folder = log.folder.isEmpty() ? log.defaultFolder : log.folder;
    for (std::size_t i = 0; i < pathKeys.size(); ++i) {
        if ((kinds & (1u << i)) && !log.paths[i].trimmed().isEmpty()) {
            OpenLog& file = log.files[i];
            if (file.pathTemplate != log.paths[i] || file.day != now.date() ||
                file.folder != folder) {
                file.pathTemplate = log.paths[i];
                file.day = now.date();
                file.folder = folder;
                file.expanded = expandLogPath(file.pathTemplate, file.day, folder);
            }
            appendLine(file, file.expanded, formatLine(log.format, now, line));
        }
    }
}

}  // namespace

void LogMessage(const QString& text, TMyLogTypes kinds, TMyMsgType type) {
    if (messageLoopEnded.load()) {
        return;
    }
    if (type != mmNth) {
        if (MessageSink* sink = messageSink.load()) {
            sink->showMessage(type, text);
        }
    }
    writeLogLine(text, kinds, type);
}

bool ConfirmMessage(const QString& text, TMyLogTypes kinds, TMyMsgType type) {
    if (messageLoopEnded.load()) {
        return false;
    }
    MessageSink* sink = messageSink.load();
    const bool confirmed = sink && sink->confirm(type, text);
    writeLogLine(text, kinds, type);
    return confirmed;
}

}  // namespace palvex
