/*
 * Parses a line-based text file under PALVEX_SIGNAL_DATA_DIR into a Reference. Each line opens
 * with a key: fs, start, input, filtered or bin. Lines with any other key are skipped. Failing to
 * open the file throws std::runtime_error.
 */
#pragma once

// Reads the reference outputs that data/make_reference.py computes independently of the library.

#include <cstddef>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace palvex::signal::reference {

struct ReferenceBin {
    // k is used directly as an index into the spectrum's arrays.
    std::size_t k = 0;
    double frequency = 0.0;
    double magnitude = 0.0;
    double logMagnitude = 0.0;
};

struct Reference {
    double samplingFrequency = 0.0;
    // This stays empty when the file says "none".
    std::optional<std::size_t> smoothingStart;
    std::vector<double> input;
    std::vector<double> filtered;
    std::vector<ReferenceBin> bins;  // every 16th bin
};

// Tests that need just one tap take element 0.
inline const char* const kReferenceFiles[] = {"tap_15hz_3200.txt", "tap_25hz_4000.txt"};

inline Reference loadReference(const std::string& name) {
    std::ifstream file(std::string(PALVEX_SIGNAL_DATA_DIR) + "/" + name);
    if (!file) {
        throw std::runtime_error("cannot open reference " + name);
    }
    Reference ref;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        // The index on input and filtered lines is read and then dropped. Values are placed in
        // line order, so the file must list them in ascending order.
        std::size_t index = 0;
        if (key == "fs") {
            in >> ref.samplingFrequency;
        } else if (key == "start") {
            std::string start;
            in >> start;
            if (start != "none") {
                // std::stoul throws on any text here that is neither "none" nor a number.
                ref.smoothingStart = std::stoul(start);
            }
        } else if (key == "input") {
            double value = 0.0;
            in >> index >> value;
            ref.input.push_back(value);
        } else if (key == "filtered") {
            double value = 0.0;
            in >> index >> value;
            ref.filtered.push_back(value);
        } else if (key == "bin") {
            ReferenceBin bin;
            in >> bin.k >> bin.frequency >> bin.magnitude >> bin.logMagnitude;
            ref.bins.push_back(bin);
        }
    }
    return ref;
}

}  // namespace palvex::signal::reference
