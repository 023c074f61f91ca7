#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace palvex::test {

// Bounds one run of a command-line tool.
constexpr int kToolRunBudgetMs = 60000;

// The exit code (-1 when the run did not end within the budget) and the two
// output streams of one tool run.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

inline ToolRun RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    ToolRun result;
    if (!process.waitForFinished(kToolRunBudgetMs)) {
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

}  // namespace palvex::test
