/*
 * Looks up the stored value of one program choice by its kind, reading only the first matching
 * row.
 */
#include "choice.h"

namespace palvex {

std::optional<std::string> choiceValue(Database& db, const char* kind) {
    Statement s = db.prepare("select sisemine_vaartus from valik where liik = ? limit 1");
    s.bind(kind);
    if (!s.step()) {
        return std::nullopt;
    }
    std::string value = s.textAt(0);
    s.run();
    return value;
}

}  // namespace palvex
