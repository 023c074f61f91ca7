/*
 * Reads a whole file in 64 KiB steps, never holding more than one byte past the caller's limit.
 */
#include "bounded_file.h"

#include <algorithm>
#include <fstream>

namespace palvex {

std::optional<std::vector<uint8_t>> readFileUpTo(const std::string& path, std::size_t limit) {
    constexpr std::size_t kReadStep = 64 * 1024;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::vector<uint8_t> content;
    while (content.size() <= limit) {
        const std::size_t have = content.size();
        // A read never asks beyond limit + 1 bytes in total. With limit 100, the first read asks
        // for 101, and getting all 101 ends the loop with nothing.
        const std::size_t ask = std::min(kReadStep, limit + 1 - have);
        content.resize(have + ask);
        file.read(reinterpret_cast<char*>(content.data() + have),
                  static_cast<std::streamsize>(ask));
        content.resize(have + static_cast<std::size_t>(file.gcount()));
        if (!file) {
            if (file.bad() || !file.eof()) {
                return std::nullopt;
            }
            return content;
        }
    }
    return std::nullopt;
}

}  // namespace palvex
