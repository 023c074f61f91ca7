#pragma once

#include <optional>
#include <string>

#include "download/Database.h"

namespace palvex {

// The stored value (sisemine_vaartus) of a program choice in valik; none when the choice is
// not there.
std::optional<std::string> choiceValue(Database& db, const char* kind);

}  // namespace palvex
