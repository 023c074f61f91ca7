/*
 * Starts and stops the demo mode's emulator process. Start first has the emulator write generated
 * data into a temporary file, then runs it on that file and reads the port it prints as its first
 * output line. The file and the process are members, so the data stays on disk while the emulator
 * runs, and the destructor ends the process.
 */
#include "DemoDevice.h"

#include <QCoreApplication>

#ifdef Q_OS_LINUX
#include <signal.h>
#include <sys/prctl.h>
#endif

namespace {

// The emulator prints its port at once; this only bounds a broken start.
constexpr int startBudgetMs = 10000;

QString emulatorPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/palvex-emulator");
}

}  // namespace

// Asks the process to terminate and waits up to the budget; only a process still running after
// that is killed and waited for again.
DemoDevice::~DemoDevice() {
    if (emulator_.state() != QProcess::NotRunning) {
        emulator_.terminate();
        if (!emulator_.waitForFinished(startBudgetMs)) {
            emulator_.kill();
            emulator_.waitForFinished();
        }
    }
}

QString DemoDevice::Start(QString* error) {
    // Opening the temporary file creates it, which gives it the name handed to the generator and
    // to the emulator.
    if (!fixture_.open()) {
        *error = fixture_.errorString();
        return {};
    }
    QProcess generator;
    generator.setStandardOutputFile(fixture_.fileName());
    generator.start(emulatorPath(),
                    {QStringLiteral("--generate"), QStringLiteral("--persons"), QStringLiteral("5"),
                     QStringLiteral("--patterns"), QStringLiteral("3"),
                     QStringLiteral("--measurements"), QStringLiteral("8")});
    // A timeout and a non-zero exit code both fail the start.
    if (!generator.waitForFinished(startBudgetMs) || generator.exitCode() != 0) {
        *error = QStringLiteral("%1 could not generate its data: %2")
                     .arg(emulatorPath(), generator.errorString());
        return {};
    }
    emulator_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
#ifdef Q_OS_LINUX
    // The emulator ends with the program, also when the program is killed.
    emulator_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    emulator_.start(emulatorPath(), {QStringLiteral("--fixture"), fixture_.fileName()});
    // Waits until a whole line is buffered; the loop also stops when one wait of up to the budget
    // brings no data or the process fails.
    while (!emulator_.canReadLine() && emulator_.waitForReadyRead(startBudgetMs)) {
    }
    // The first line, trimmed, is the port. An empty line or no output sets the error, and the
    // empty text is returned.
    const QString port = QString::fromUtf8(emulator_.readLine()).trimmed();
    if (port.isEmpty()) {
        *error =
            QStringLiteral("%1 did not start: %2").arg(emulatorPath(), emulator_.errorString());
    }
    return port;
}
