/*
 * Reads or writes one setting: `get KEY` prints the value, and `set KEY VALUE` stores it, failing
 * with "not written". Any other shape prints usage and returns 2.
 */
#include "cli_output.h"
#include "commands.h"
#include "settings.h"

namespace palvex::cli {

int runSettings(const QStringList& arguments) {
    if (arguments.size() == 2 && arguments[0] == QLatin1String("get")) {
        out() << ReadSetting(arguments[1]) << Qt::endl;
        return 0;
    }
    if (arguments.size() == 3 && arguments[0] == QLatin1String("set")) {
        return WriteSetting(arguments[1], arguments[2]) ? 0 : fail(QStringLiteral("not written"));
    }
    err() << "usage: palvex settings get KEY | palvex settings set KEY VALUE" << Qt::endl;
    return 2;
}

}  // namespace palvex::cli
