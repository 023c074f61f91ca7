/*
 * Writes the GetUpgrade request as a SOAP envelope and reads the service's reply into an
 * UpgradeReply. The request is built as text by a stream writer and only then turned into
 * ISO-8859-1 bytes, so the declaration it carries matches the bytes sent. The reply is walked
 * element by element. A depth count finds the result element inside GetUpgradeResponse and its
 * direct children, and each child's local name picks the UpgradeReply member through the table.
 */
#include "upgrade_request.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <utility>

namespace palvex {
namespace {

constexpr char kEnvelopeNs[] = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr char kEncodingNs[] = "http://schemas.xmlsoap.org/soap/encoding/";
constexpr char kSchemaNs[] = "http://www.w3.org/2001/XMLSchema";
constexpr char kInstanceNs[] = "http://www.w3.org/2001/XMLSchema-instance";

// The reply's elements and where each goes; others are passed over.
const std::pair<const char*, QString UpgradeReply::*> kReplyFields[] = {
    {"Message", &UpgradeReply::message},
    {"Version", &UpgradeReply::version},
    {"URL", &UpgradeReply::url},
    {"UpgradeInfo", &UpgradeReply::upgradeInfo},
    {"FWVersion", &UpgradeReply::fwVersion},
    {"FWFile", &UpgradeReply::fwFile},
    {"FWUpgradeInfo", &UpgradeReply::fwUpgradeInfo},
    {"Server", &UpgradeReply::server},
    {"UserName", &UpgradeReply::userName},
    {"Key", &UpgradeReply::key},
};

// Each value element is typed xsd:string through the schema-instance type attribute.
void writeText(QXmlStreamWriter& xml, const char* name, const QString& value) {
    xml.writeStartElement(QString::fromLatin1(name));
    xml.writeAttribute(QString::fromLatin1(kInstanceNs), QStringLiteral("type"),
                       QStringLiteral("xsd:string"));
    xml.writeCharacters(value);
    xml.writeEndElement();
}

// ISO-8859-1 bytes; a character beyond it becomes a numeric character
// reference, which XML allows wherever the writer put text.
QByteArray toLatin1WithReferences(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    // Works on code points rather than UTF-16 units, so a character outside the Basic Multilingual
    // Plane becomes one reference, not two halves; the euro sign, U+20AC, becomes "&#8364;".
    for (const char32_t code : text.toUcs4()) {
        if (code < 0x100) {
            bytes.append(static_cast<char>(code));
        } else {
            bytes.append("&#" + QByteArray::number(static_cast<quint32>(code)) + ';');
        }
    }
    return bytes;
}

}  // namespace

QByteArray BuildUpgradeRequest(const PalvexInfo& info) {
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    const QString envelope = QString::fromLatin1(kEnvelopeNs);
    // Namespaces written before the first start element are declared on it, so the Envelope
    // carries all five prefixes.
    xml.writeNamespace(envelope, QStringLiteral("SOAP-ENV"));
    xml.writeNamespace(QString::fromLatin1(kEncodingNs), QStringLiteral("SOAP-ENC"));
    xml.writeNamespace(QString::fromLatin1(kSchemaNs), QStringLiteral("xsd"));
    xml.writeNamespace(QString::fromLatin1(kInstanceNs), QStringLiteral("xsi"));
    xml.writeNamespace(QString::fromLatin1(kUpgradeNamespace), QStringLiteral("tns"));
    xml.writeStartElement(envelope, QStringLiteral("Envelope"));
    xml.writeAttribute(envelope, QStringLiteral("encodingStyle"), QString::fromLatin1(kEncodingNs));
    xml.writeStartElement(envelope, QStringLiteral("Body"));
    xml.writeStartElement(QString::fromLatin1(kUpgradeNamespace), QStringLiteral("GetUpgrade"));
    // The parameter element has no namespace; its xsi:type names the PalvexInfo structure in the
    // service's namespace.
    xml.writeStartElement(QStringLiteral("name"));
    xml.writeAttribute(QString::fromLatin1(kInstanceNs), QStringLiteral("type"),
                       QStringLiteral("tns:PalvexInfo"));
    writeText(xml, "ID", info.id);
    writeText(xml, "Name", info.name);
    writeText(xml, "Version", info.version);
    writeText(xml, "Operator", info.operatorName);
    writeText(xml, "CurrentFWVersion", info.currentFwVersion);
    xml.writeEndElement();  // name
    xml.writeEndElement();  // GetUpgrade
    xml.writeEndElement();  // Body
    xml.writeEndElement();  // Envelope
    // No start-of-document call was made, so the writer emits no declaration; the one prepended
    // below names ISO-8859-1 to match the converted bytes.
    xml.writeEndDocument();
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + toLatin1WithReferences(text);
}

std::optional<UpgradeReply> ParseUpgradeReply(const QByteArray& body, QString* error) {
    const QString envelope = QString::fromLatin1(kEnvelopeNs);
    QXmlStreamReader xml(body);
    UpgradeReply reply;
    bool inResponse = false;
    bool sawResponse = false;
    int depth = 0;
    int resultDepth = -1;  // the depth of the reply's result element
    QString faultText;
    // Depth counts open elements: Envelope is 1, Body 2, GetUpgradeResponse 3, the result element
    // 4 and its fields 5, whatever their names.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            // Leaving the result element ends field reading; a later sibling inside the response
            // would become the result in its turn.
            if (depth == resultDepth) {
                resultDepth = -1;
            }
            --depth;
            continue;
        }
        if (!xml.isStartElement()) {
            continue;
        }
        ++depth;
        // A copy: reading the element's text moves the reader past the name.
        const QString name = xml.name().toString();
        if (xml.namespaceUri() == envelope && name == QLatin1String("Fault")) {
            faultText = QStringLiteral("SOAP fault");
        } else if (!faultText.isEmpty() && name == QLatin1String("faultstring")) {
            faultText = xml.readElementText();
            // readElementText consumes the end tag, which the loop then never sees, so the depth
            // is lowered here instead.
            --depth;
        } else if (name == QLatin1String("GetUpgradeResponse")) {
            inResponse = true;
            sawResponse = true;
        } else if (inResponse && resultDepth < 0) {
            resultDepth = depth;  // "return" or however the service names it
        } else if (resultDepth >= 0 && depth == resultDepth + 1) {
            // Nested markup inside a field is flattened to its text. A name missing from the table
            // is read and dropped, and a repeated field keeps its last value.
            const QString value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            --depth;
            for (const auto& [field, member] : kReplyFields) {
                if (name == QLatin1String(field)) {
                    reply.*member = value;
                }
            }
        }
    }
    // error may be null, and then only the nullopt reports the failure.
    const auto fail = [error](const QString& reason) -> std::optional<UpgradeReply> {
        if (error) {
            *error = reason;
        }
        return std::nullopt;
    };
    // Broken XML is reported before a fault, and a fault before a missing response; fields the
    // reply lacks stay empty.
    if (xml.hasError()) {
        return fail(QStringLiteral("The reply is not valid XML: ") + xml.errorString());
    }
    if (!faultText.isEmpty()) {
        return fail(QStringLiteral("The update service refused the request: ") + faultText);
    }
    if (!sawResponse) {
        return fail(QStringLiteral("The reply is not an answer to GetUpgrade."));
    }
    return reply;
}

}  // namespace palvex
