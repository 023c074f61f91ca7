// The update service call against a stub on 127.0.0.1: what the program sends,
// how it reads the reply, and that a service that is down or silent ends the
// call with "unreachable" instead of leaving it waiting.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "UpdateService.h"
#include "settings.h"
#include "settings_keys.h"
#include "update_servers.h"

namespace palvex {
namespace {

// Bounds a call that should end by itself (answer, refusal or time-out).
constexpr int kCallBudgetMs = 20000;
// Short, so that the silent stub's test ends soon.
constexpr int kShortTimeoutMs = 300;

// Declares ISO-8859-1 and contains one byte outside ASCII, which the test expects to come back
// decoded under that encoding. The Message keeps a leading and a trailing space, UpgradeInfo holds
// escaped markup that must come back as literal <br>, and Extra is an element the reader must
// skip.
const char kReply[] = R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/"
  xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:tns="urn:GetPalvexUpgradeWSDL">
 <SOAP-ENV:Body>
  <ns1:GetUpgradeResponse xmlns:ns1="urn:GetPalvexUpgradeWSDL">
   <return xsi:type="tns:PalvexUpgradeInfo">
    <Message xsi:type="xsd:string"> Service notice for T)"
                      "\xE4"
                      R"(rtu </Message>
    <Version xsi:type="xsd:string">5.0.1.0</Version>
    <URL xsi:type="xsd:string">/palvex/PalvexSetup.exe</URL>
    <UpgradeInfo xsi:type="xsd:string">Faster download&lt;br&gt;New reports</UpgradeInfo>
    <FWVersion xsi:type="xsd:string">1.2.4</FWVersion>
    <FWFile xsi:type="xsd:string">/palvex/fw.img</FWFile>
    <FWUpgradeInfo xsi:type="xsd:string">Better battery</FWUpgradeInfo>
    <Server xsi:type="xsd:string">ftp.example.org</Server>
    <UserName xsi:type="xsd:string">palvex</UserName>
    <Key xsi:type="xsd:string">secret</Key>
    <Extra xsi:type="xsd:string">ignored</Extra>
   </return>
  </ns1:GetUpgradeResponse>
 </SOAP-ENV:Body>
</SOAP-ENV:Envelope>
)";

// A well-formed SOAP Fault. The service must report it as Unreachable, not as an answer.
const char kFault[] = R"(<?xml version="1.0"?>
<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/">
 <SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>
  <faultstring>Unknown device</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body>
</SOAP-ENV:Envelope>
)";

class UpdateServiceTest : public testing::Test {
protected:
    // Returns the written file's full path. It uses EXPECT rather than ASSERT because gtest's
    // ASSERT macros only work in functions that return void.
    QString file(const QString& name, const QByteArray& bytes) {
        QFile out(folder_.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    }
    // Rewrites the service address setting so that the next UpdateService call goes to the
    // loopback stub on that port.
    void pointAt(int port) {
        WriteSetting(
            keys::update::ServiceUrl,
            QStringLiteral("http://127.0.0.1:%1/PalvexUpgrade/GetPalvexUpgrade.php").arg(port));
    }
    // Runs one call to its end; nullopt when it never ended.
    std::optional<ServiceAnswer> call(int timeoutMs = UpdateService::defaultTimeoutMs,
                                      const PalvexInfo& info = {}) {
        // Check is asynchronous and reports through the callback. qWaitFor runs the event loop
        // until the callback has set answer or kCallBudgetMs has passed. Its own return value is
        // dropped, because an answer that is still empty already tells the caller the call never
        // ended.
        UpdateService service(timeoutMs);
        std::optional<ServiceAnswer> answer;
        service.Check(info, [&answer](const ServiceAnswer& a) { answer = a; });
        (void)QTest::qWaitFor([&answer] { return answer.has_value(); }, kCallBudgetMs);
        return answer;
    }

    QTemporaryDir folder_;
};

// The stub answers with kReply and records the request in the record file. The test reads the
// record's first line as the quoted SOAP action and the rest as the request body.
TEST_F(UpdateServiceTest, SendsTheDeviceAndProgramAndReadsTheReply) {
    const QString record = folder_.filePath(QStringLiteral("request.xml"));
    test::PythonServer stub(QStringLiteral("update_stub.py"),
                            test::StubReply(file(QStringLiteral("reply.xml"), kReply), record));
    ASSERT_GT(stub.Port(), 0);
    pointAt(stub.Port());
    // The name mixes characters inside ISO-8859-1 with U+0151, which lies outside it. This tests
    // both plain Latin-1 bytes and character references in the body.
    const PalvexInfo info{QStringLiteral("SN4711"), QStringLiteral("Tartu \u00DClikool \u0151"),
                          QStringLiteral("5.0.0.261"), QStringLiteral("Dr. M\u00E4gi"),
                          QStringLiteral("1.2.3")};

    const auto answer = call(UpdateService::defaultTimeoutMs, info);

    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, ServiceAnswer::Status::Answered) << answer->error.toStdString();
    // The spaces around the notice must survive; the reply is not trimmed.
    EXPECT_EQ(answer->reply.message, QStringLiteral(" Service notice for T\u00E4rtu "));
    EXPECT_EQ(answer->reply.version, QStringLiteral("5.0.1.0"));
    EXPECT_EQ(answer->reply.url, QStringLiteral("/palvex/PalvexSetup.exe"));
    EXPECT_EQ(answer->reply.upgradeInfo, QStringLiteral("Faster download<br>New reports"));
    EXPECT_EQ(answer->reply.fwVersion, QStringLiteral("1.2.4"));
    EXPECT_EQ(answer->reply.fwFile, QStringLiteral("/palvex/fw.img"));
    EXPECT_EQ(answer->reply.fwUpgradeInfo, QStringLiteral("Better battery"));
    EXPECT_EQ(answer->reply.server, QStringLiteral("ftp.example.org"));
    EXPECT_EQ(answer->reply.userName, QStringLiteral("palvex"));
    EXPECT_EQ(answer->reply.key, QStringLiteral("secret"));

    QFile sent(record);
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    EXPECT_EQ(sent.readLine().trimmed(), QByteArray("\"urn:GetPalvexUpgradeWSDL#GetUpgrade\""));
    const QByteArray body = sent.readAll();
    EXPECT_TRUE(body.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    QXmlStreamReader xml(body);
    QMap<QString, QString> fields;
    QString operation;
    // Walks every start element. The GetUpgrade element's namespace URI gives the operation. Only
    // the five request fields are collected, and readElementText moves the reader past each one's
    // end tag.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("GetUpgrade")) {
            operation = xml.namespaceUri().toString();
        }
        const QString name = xml.name().toString();
        if (name == QLatin1String("ID") || name == QLatin1String("Name") ||
            name == QLatin1String("Version") || name == QLatin1String("Operator") ||
            name == QLatin1String("CurrentFWVersion")) {
            fields[name] = xml.readElementText();
        }
    }
    // A parse error here would mean the body is not well-formed XML, for example a broken
    // character reference.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(operation, QStringLiteral("urn:GetPalvexUpgradeWSDL"));
    EXPECT_EQ(fields.value(QStringLiteral("ID")), info.id);
    // Characters beyond ISO-8859-1 arrive as character references.
    EXPECT_EQ(fields.value(QStringLiteral("Name")), info.name);
    EXPECT_EQ(fields.value(QStringLiteral("Version")), info.version);
    EXPECT_EQ(fields.value(QStringLiteral("Operator")), info.operatorName);
    EXPECT_EQ(fields.value(QStringLiteral("CurrentFWVersion")), info.currentFwVersion);
}

// Four ways a call can fail, and each must end as Unreachable with a non-empty error. An empty
// argument list means no stub runs and the address is a closed port, so the connection is refused.
// --hang starts a stub that never replies, so only the 300 ms time-out can end that row.
TEST_F(UpdateServiceTest, EndsUnreachableWhenDownSilentOrRefusing) {
    struct Case {
        const char* name;
        QStringList stubArguments;  // empty: no stub, a closed port
    };
    const Case cases[] = {
        {"service down", {}},
        {"service silent: the time-out ends the call", {QStringLiteral("--hang")}},
        {"SOAP fault", test::StubReply(file(QStringLiteral("fault.xml"), kFault))},
        {"not a GetUpgrade reply",
         test::StubReply(file(QStringLiteral("other.xml"), "<?xml version=\"1.0\"?><html/>"))},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Held in an optional so that each row's stub process is killed when the iteration ends,
        // before the next row starts its own.
        std::optional<test::PythonServer> stub;
        if (row.stubArguments.isEmpty()) {
            pointAt(test::ClosedPort());
        } else {
            stub.emplace(QStringLiteral("update_stub.py"), row.stubArguments);
            pointAt(stub->Port());
        }
        const auto answer = call(kShortTimeoutMs);
        ASSERT_TRUE(answer) << "the call never ended";
        EXPECT_EQ(answer->status, ServiceAnswer::Status::Unreachable);
        EXPECT_FALSE(answer->error.isEmpty());
    }
}

// A blank service address gives the status Off rather than Unreachable.
TEST_F(UpdateServiceTest, BlankAddressTurnsTheCheckOff) {
    WriteSetting(keys::update::ServiceUrl, QString());
    const auto answer = call();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, ServiceAnswer::Status::Off);
}

// One stub started with --hang serves the first row, which still expects true. A blank address
// also expects true, because no test is made.
TEST_F(UpdateServiceTest, InternetTestTellsWhetherTheAddressAnswered) {
    test::PythonServer stub(QStringLiteral("update_stub.py"), {QStringLiteral("--hang")});
    const struct {
        const char* name;
        QString address;
        bool reached;
    } cases[] = {
        {"answering address", QStringLiteral("http://%1/").arg(stub.Address()), true},
        {"closed port", QStringLiteral("http://127.0.0.1:%1/").arg(test::ClosedPort()), false},
        {"blank address: no test", QString(), true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        WriteSetting(keys::update::InternetTestUrl, row.address);
        // A fresh context object for each row, destroyed when the row ends.
        QObject context;
        std::optional<bool> reached;
        TestInternetConnection(&context, kShortTimeoutMs, [&reached](bool r) { reached = r; });
        (void)QTest::qWaitFor([&reached] { return reached.has_value(); }, kCallBudgetMs);
        ASSERT_TRUE(reached);
        EXPECT_EQ(*reached, row.reached);
    }
}

}  // namespace
}  // namespace palvex
