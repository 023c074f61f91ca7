#include "commands.h"

namespace palvex::cli {

std::span<const Command> Commands() {
    static const Command commands[] = {
        {"db", "db create FILE | db upgrade FILE | db check FILE", runDb},
        {"settings", "settings get KEY | settings set KEY VALUE", runSettings},
        {"bench", "bench FOLDER [ROWS]   (inserts through the query layer and the sqlite3 shell)",
         runBench},
        {"results",
         "results --db FILE --subject KEY [--view all|triple|multi] [--averaged] [--series]\n"
         "          [--from YYYY-MM-DD --to YYYY-MM-DD]   (the rows of the results window)",
         runResults},
    };
    return commands;
}

}  // namespace palvex::cli
