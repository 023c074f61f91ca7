#pragma once

#include <optional>
#include <string_view>

namespace palvex {

// The value of an on/off choice of table valik as the program stores it: "1"/"0", also
// "true"/"false", "yes"/"no" and "on"/"off" in any case, or any whole number (non-zero is
// on). None for any other text, so that each caller applies its default for a missing choice.
std::optional<bool> choiceIsOn(std::string_view text);

}  // namespace palvex
