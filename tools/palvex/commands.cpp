/*
 * Lists the tool's subcommands, each with its name, its usage text and the handler that runs it.
 */
#include "commands.h"

namespace palvex::cli {

std::span<const Command> Commands() {
    // The static array lasts for the whole program, so the span returned below stays valid.
    // Callers see the entries in the order listed here.
    static const Command commands[] = {
        {"db", "db create FILE | db upgrade FILE | db check FILE", runDb},
        {"settings", "settings get KEY | settings set KEY VALUE", runSettings},
        {"export",
         "export csv --db FILE --set N [--expert] [--separator C] [--subject KEY]... --out FILE"
         " | export workbook --db FILE [--averaged] --out FILE.xlsx",
         runExport},
        {"bench", "bench FOLDER [ROWS]   (inserts through the query layer and the sqlite3 shell)",
         runBench},
        {"results",
         "results --db FILE --subject KEY [--view all|triple|multi] [--averaged] [--series]\n"
         "          [--from YYYY-MM-DD --to YYYY-MM-DD]   (the rows of the results window)",
         runResults},
        {"report",
         "report symmetry|multiscan|comparison --db FILE ... [--note TEXT] [--text] [--pdf "
         "OUT.pdf]",
         runReport},
        {"accel", "accel --db FILE --result KEY --out FILE.csv", runAccel},
        {"protocol",
         "protocol new --db FILE --operator NAME [--place TEXT] --subject KEY... --pattern KEY...",
         runProtocol},
        {"import", "import --db TARGET SOURCE   (adds the rows of SOURCE that TARGET lacks)",
         runImport},
    };
    // The array converts to a span over its nine entries.
    return commands;
}

}  // namespace palvex::cli
