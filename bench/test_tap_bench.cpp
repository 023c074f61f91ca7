// One test tap as the library handles it: unpacking, filter chain, spectrum and the rows of
// the test tables written into a real database file (1280 graph rows, spectrum rows up to
// 1000 Hz), in one transaction.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "operations/test_tap.h"

namespace {

// Packs 1280 samples of 12 bits, two into three bytes: the high 8 bits of the first, then its low
// 4 bits with the high 4 bits of the second, then the low 8 bits of the second.
std::string packedTapGraph() {
    std::string packed;
    const double fs = 3200;
    auto sample = [&](std::size_t i) {
        const double t = static_cast<double>(i) / fs;
        // Each sample is a decaying 15 Hz sine plus 12, masked to 12 bits, so negative values wrap
        // into 12-bit two's complement; -1 becomes 0xFFF.
        return static_cast<unsigned>(std::lround(
                   1500 * std::exp(-8 * t) * std::sin(2 * std::numbers::pi * 15 * t) + 12)) &
               0xFFF;
    };
    for (std::size_t i = 0; i < 1280; i += 2) {
        const unsigned a = sample(i);
        const unsigned b = sample(i + 1);
        packed += static_cast<char>(a >> 4);
        // Example: a = 0xABC and b = 0x123 give the bytes 0xAB, 0xC1, 0x23.
        packed += static_cast<char>((a & 0xF) << 4 | b >> 8);
        packed += static_cast<char>(b & 0xFF);
    }
    return packed;
}

std::string newDatabase() {
    // mkdtemp replaces the X characters with a unique name and creates the folder.
    char folder[] = "/tmp/palvex-bench-XXXXXX";
    const std::string path = std::string(::mkdtemp(folder)) + "/bench.sdf";
    // PALVEX_NEW_DATABASE_SQL names the schema script, which sqlite3_exec runs whole below.
    std::ifstream script(PALVEX_NEW_DATABASE_SQL);
    std::stringstream sql;
    sql << script.rdbuf();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

void BM_ProcessAndStoreTestTap(benchmark::State& state) {
    Result result;
    // The uid has 1700000000 in its upper 32 bits and 7 in its lower 32 bits.
    result.set_uid(uint64_t{1700000000} << 32 | 7);
    result.set_profile(1);
    result.set_samplfreq(3200);
    result.set_f(1500);
    result.set_graph(packedTapGraph());
    const std::string path = newDatabase();
    palvex::Database db(path);
    palvex::TestTapContext context;
    context.highestFrequency = 1000;
    for (auto _ : state) {
        // Every iteration processes the same tap again and stores it into the same file.
        palvex::storeTestTap(db, palvex::processTestTap(result), context);
    }
    // Removes the temporary folder together with the database file.
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_ProcessAndStoreTestTap)->Unit(benchmark::kMillisecond);

}  // namespace
