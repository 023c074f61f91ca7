#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace palvex {

// The whole content of a file of at most `limit` bytes; none when it cannot be opened or read,
// or holds more. Reading stops one byte past the limit, so a device, a pipe or a huge file
// named by mistake costs no more memory than the limit allows.
std::optional<std::vector<uint8_t>> readFileUpTo(const std::string& path, std::size_t limit);

}  // namespace palvex
