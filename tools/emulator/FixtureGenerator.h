#pragma once

#include <cstdint>

#include "Store.h"

namespace palvex::emulator {

struct GeneratorOptions {
    int persons = 3;
    int patterns = 2;
    int measurements = 4;
    uint64_t seed = 1;
};

// A device store as a lab would leave it: persons with body data, patterns of muscles and
// tendons carrying the PC's extension fields, a protocol naming them, and measurements with a
// result per tap and graphs where the profile asks for one. The same options give the same
// store, uids and graphs included.
Store generateFixture(const GeneratorOptions& options);

}  // namespace palvex::emulator
