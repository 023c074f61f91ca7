#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

namespace palvex::emulator {

// Seeded numbers built only on the engine's raw output, whose sequence the C++ standard fixes
// (unlike its distributions), so one seed gives the same fixture with every standard library.
class Random {
public:
    explicit Random(uint64_t seed) : m_engine(seed) {}

    uint32_t next32() { return static_cast<uint32_t>(m_engine() >> 32); }

    // An integer in [low, high].
    int between(int low, int high) {
        return low + static_cast<int>(m_engine() % static_cast<uint64_t>(high - low + 1));
    }

    // A number in [0, 1).
    double unit() { return static_cast<double>(m_engine() >> 11) * 0x1.0p-53; }

    double between(double low, double high) { return low + (high - low) * unit(); }

    bool chance(double probability) { return unit() < probability; }

    template <class T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        return items[m_engine() % N];
    }

private:
    std::mt19937_64 m_engine;
};

}  // namespace palvex::emulator
