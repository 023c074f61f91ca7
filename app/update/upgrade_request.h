#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "update_offer.h"

// The update service's one operation, GetUpgrade, as SOAP 1.1 messages in the
// remote-procedure style: the request the program sends and the reply it reads.
namespace palvex {

inline constexpr char kUpgradeNamespace[] = "urn:GetPalvexUpgradeWSDL";
inline constexpr char kUpgradeSoapAction[] = "urn:GetPalvexUpgradeWSDL#GetUpgrade";
// The envelope's text encoding; characters outside it travel as character references.
inline constexpr char kUpgradeContentType[] = "text/xml; charset=ISO-8859-1";

// What the program tells the service.
struct PalvexInfo {
    QString id;                // the device's serial number
    QString name;              // the institution's name
    QString version;           // the program version in four parts
    QString operatorName;      // the operator of the device's protocol, or empty
    QString currentFwVersion;  // the device's firmware version, or empty
};

// The request envelope, encoded in ISO-8859-1.
QByteArray BuildUpgradeRequest(const PalvexInfo& info);

// The reply's fields, or nullopt with the reason in *error (a SOAP fault, a
// body that is not the GetUpgrade reply, broken XML).
std::optional<UpgradeReply> ParseUpgradeReply(const QByteArray& body, QString* error);

}  // namespace palvex
