#pragma once

#include <optional>
#include <string>

#include "Faults.h"
#include "FixtureGenerator.h"
#include "TextCodec.h"

namespace palvex::emulator {

// The command line of palvex-emulator; see README.md.
struct EmulatorOptions {
    bool generate = false;  // write a fixture to standard output instead of serving
    GeneratorOptions generator;

    std::string fixturePath;  // empty: the built-in default store
    std::string portPath;     // empty: a new pseudo-terminal
    std::string codePage = TextCodec::kDefaultCodePage;
    std::string logPath;
    std::string dumpPath;
    std::optional<int> window;
    std::optional<int> stopAfter;
    FaultOptions faults;
};

}  // namespace palvex::emulator
