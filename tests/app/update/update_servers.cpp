#include "update_servers.h"

#include <QHostAddress>
#include <QTcpServer>

namespace palvex::test {

int ClosedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();  // free again once the server closes
}

}  // namespace palvex::test
