/*
 * Formats each reported error as the class name, the context and the message, and passes it to
 * LogMessage at debug level.
 */
#include "TSafeObject.h"

#include "log_message.h"

namespace palvex {

void TSafeObject::ErrorReport(const QString& message, const QString& context) const {
    LogMessage(QStringLiteral("Exception happened (") + QLatin1String(className_) +
                   QStringLiteral("): ") + context + QLatin1Char('\n') + message,
               mlDebug, mmNth);
}

}  // namespace palvex
