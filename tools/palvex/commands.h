#pragma once

#include <QStringList>

#include <span>

// The command groups of the tool. Each handler gets the arguments after its
// name (options included) and returns the process exit code: 0 success,
// 1 failure (with a message on standard error), 2 wrong usage.
namespace palvex::cli {

struct Command {
    const char* name;
    const char* usage;  // one or more lines shown by --help
    int (*run)(const QStringList& arguments);
};

std::span<const Command> Commands();

int runDb(const QStringList& arguments);
int runSettings(const QStringList& arguments);
int runBench(const QStringList& arguments);
int runResults(const QStringList& arguments);
int runReport(const QStringList& arguments);
int runAccel(const QStringList& arguments);
int runExport(const QStringList& arguments);
int runProtocol(const QStringList& arguments);
int runImport(const QStringList& arguments);

}  // namespace palvex::cli
