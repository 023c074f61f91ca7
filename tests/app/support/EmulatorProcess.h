#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace palvex::test {

// Bounds a broken start; the emulator prints its port at once.
constexpr int kEmulatorStartBudgetMs = 10000;

inline QString EmulatorPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/palvex-emulator");
}

// Writes a generated fixture (the emulator's --generate with the options) to path.
inline bool GenerateFixture(const QString& path, const QStringList& options = {}) {
    QProcess generator;
    generator.setStandardOutputFile(path);
    generator.start(EmulatorPath(), QStringList{QStringLiteral("--generate")} + options);
    return generator.waitForFinished(kEmulatorStartBudgetMs) && generator.exitCode() == 0;
}

// One emulator process serving a fixture (empty: its default device); its port
// is the first line it prints.
class Emulator {
public:
    explicit Emulator(const QString& fixture, const QStringList& options = {}) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QStringList source =
            fixture.isEmpty() ? QStringList{} : QStringList{QStringLiteral("--fixture"), fixture};
        process_.start(EmulatorPath(), source + options);
        while (!process_.canReadLine() && process_.waitForReadyRead(kEmulatorStartBudgetMs)) {
        }
        port_ = QString::fromUtf8(process_.readLine()).trimmed();
    }
    ~Emulator() {
        process_.terminate();
        process_.waitForFinished(kEmulatorStartBudgetMs);
    }
    QString Port() const { return port_; }

private:
    QProcess process_;
    QString port_;
};

}  // namespace palvex::test
