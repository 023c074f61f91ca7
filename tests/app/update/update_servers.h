#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The loopback servers of the update tests: Python scripts beside the tests,
// run with Debian's Python, each printing its port on its first line.
namespace palvex::test {

constexpr int kServerStartBudgetMs = 10000;

class PythonServer {
public:
    PythonServer(const QString& script, const QStringList& arguments) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(
            QStringLiteral(PALVEX_PYTHON),
            QStringList{QStringLiteral(PALVEX_UPDATE_TEST_DATA "/") + script} + arguments);
        while (!process_.canReadLine() && process_.waitForReadyRead(kServerStartBudgetMs)) {
        }
        port_ = QString::fromUtf8(process_.readLine()).trimmed().toInt();
    }
    ~PythonServer() {
        process_.kill();
        process_.waitForFinished(kServerStartBudgetMs);
    }
    PythonServer(const PythonServer&) = delete;
    PythonServer& operator=(const PythonServer&) = delete;

    int Port() const { return port_; }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

private:
    QProcess process_;
    int port_ = 0;
};

// The update service stub answering with the reply file (or hanging).
inline QStringList StubReply(const QString& replyFile, const QString& record = {}) {
    QStringList arguments{QStringLiteral("--reply"), replyFile};
    if (!record.isEmpty()) {
        arguments << QStringLiteral("--record") << record;
    }
    return arguments;
}

// A port on 127.0.0.1 where nothing listens.
int ClosedPort();

}  // namespace palvex::test
