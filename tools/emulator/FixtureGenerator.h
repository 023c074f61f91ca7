#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Store.h"

namespace palvex::emulator {

struct GeneratorOptions {
    int persons = 3;
    int patterns = 2;
    int measurements = 4;
    uint64_t seed = 1;
    // Positions per pattern; random (1 to 6) when not given.
    std::optional<int> profiles = std::nullopt;
    // Multiplicity of every pattern (0 = triple scan); mixed when not given.
    std::optional<int> mode = std::nullopt;
    // The positions (from 0) that record graphs; random when not given.
    std::optional<std::vector<int>> graphPositions = std::nullopt;
};

// A device store as a lab would leave it: persons with body data, patterns of muscles and
// tendons carrying the PC's extension fields, a protocol naming them, and measurements with a
// result per tap and graphs where the profile asks for one. The same options give the same
// store, uids and graphs included.
Store generateFixture(const GeneratorOptions& options);

}  // namespace palvex::emulator
