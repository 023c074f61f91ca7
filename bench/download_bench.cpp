// The measurement download of a generated device (50 series of 3 triple-scan positions with
// graphs on one position: 450 results, 192000 graph points) in stored measurements per second:
// over the emulator's pseudo-terminal, the storing alone, and the sqlite3 shell inserting the
// same rows from a prepared SQL file in one transaction, as the reference for the storing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "EmulatorProcess.h"
#include "TestDatabase.h"
#include "api/guarded.h"
#include "download/measurement_download.h"
#include "palvex/device.h"

namespace {

namespace fs = std::filesystem;
using palvex::test::EmulatorProcess;
using palvex::test::TestDatabase;

// Passed to the generator as its measurement count and reported as the items of each iteration, so
// each rate counts 50 per run.
constexpr int kMeasurements = 50;

// Generated once, on first use, and shared by every benchmark; the emulator arguments are passed
// on unchanged.
const nlohmann::json& labFixture() {
    static const nlohmann::json fixture = EmulatorProcess::generate(
        5, 1, kMeasurements, 7, {"--profiles", "3", "--mode", "0", "--graphs", "0"});
    return fixture;
}

// These split a 64-bit key into the two 32-bit halves that the C entry points take, low half
// first.
uint32_t low(uint64_t v) {
    return static_cast<uint32_t>(v);
}
uint32_t high(uint64_t v) {
    return static_cast<uint32_t>(v >> 32);
}

// Reads the uids queued for download in their sequence order, through its own connection on the
// file.
std::vector<uint64_t> queue(const std::string& path) {
    palvex::Database db(path);
    palvex::Statement s = db.prepare("select uid from download_queue order by seq");
    std::vector<uint64_t> uids;
    while (s.step()) {
        uids.push_back(static_cast<uint64_t>(s.int64At(0)));
    }
    return uids;
}

// Everything before the measurements: registration, information, persons, protocol.
int64_t prepare(PalvexDeviceHandle device) {
    PalvexDeviceDetectAndSaveDevice(device);
    PalvexDeviceGetDownloadInfo(device);
    PalvexDeviceDetectAndSavePersons(device, 0, 0);
    return PalvexDevicePrepareProtocolDownload(device, "Bench");
}

// Wraps a device on the emulator's port and the given database in the C handle; each caller later
// passes it to DeletePalvexDevice.
PalvexDeviceHandle connect(const EmulatorProcess& emulator, const std::string& database) {
    return palvex::handleOf(new palvex::Device(emulator.port(), database));
}

void BM_DownloadOverPseudoTerminal(benchmark::State& state) {
    for (auto _ : state) {
        // The database, the emulator and the preparatory steps are set up with the clock paused,
        // so the timed span starts at the per-measurement downloads.
        state.PauseTiming();
        TestDatabase database;
        EmulatorProcess emulator(labFixture());
        PalvexDeviceHandle device = connect(emulator, database.path());
        const auto protocol = static_cast<uint64_t>(prepare(device));
        const std::vector<uint64_t> uids = queue(database.path());
        state.ResumeTiming();
        for (uint64_t uid : uids) {
            // A non-positive result marks the run as failed, but the loop still goes through the
            // remaining uids.
            if (PalvexDeviceDownloadMeasurement(device, low(uid), high(uid), low(protocol),
                                                high(protocol)) <= 0) {
                state.SkipWithError("a measurement was not stored");
            }
        }
        // Deleting the device is untimed, while the emulator and the database are destroyed at the
        // end of the loop body, after timing has resumed.
        state.PauseTiming();
        DeletePalvexDevice(device);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMeasurements);
}

// A database with everything but the measurements, the measurements as the device sent them,
// and the SQL text of the rows our download stores for them.
struct Prepared {
    TestDatabase base;
    std::vector<Measurement> measurements;
    palvex::MeasurementTarget target{0};
    std::string rowsSql;
};

// Built on the first call and kept for the whole process. One emulator session reads each queued
// measurement through the device's commands. The same measurements are then stored into a copy of
// the base, so that sqlite3 can dump the resulting rows as INSERT statements.
const Prepared& prepared() {
    static const Prepared* p = [] {
        auto* result = new Prepared;
        EmulatorProcess emulator(labFixture());
        PalvexDeviceHandle device = connect(emulator, result->base.path());
        result->target.protocolKey = prepare(device);
        for (uint64_t uid : queue(result->base.path())) {
            result->measurements.push_back(
                palvex::deviceOf(device)->commands().getMeasurement(uid));
        }
        DeletePalvexDevice(device);

        // The base file stays without measurements, and every benchmark works on copies of it.
        const std::string stored = result->base.folder() + "/stored.sdf";
        fs::copy_file(result->base.path(), stored);
        {
            palvex::Database db(stored);
            for (const auto& m : result->measurements) {
                palvex::storeMeasurement(db, m, result->target);
            }
        }
        const std::string sqlPath = result->base.folder() + "/rows.sql";
        const std::string dump = "sqlite3 '" + stored + "' > '" + sqlPath + "'";
        // The shell reads its commands from this pipe and writes its output into rows.sql; .mode
        // insert names each table so each statement inserts into it.
        FILE* shell = ::popen(dump.c_str(), "w");
        for (const char* table :
             {"patsient_protokollis", "m66detud_pattern", "tulemus", "graafik", "gpunkt"}) {
            std::fprintf(shell, ".mode insert %s\nselect * from %s;\n", table, table);
        }
        ::pclose(shell);
        std::ifstream rows(sqlPath);
        // The dump is wrapped in one transaction and written back over rows.sql, which the shell
        // benchmark feeds to sqlite3.
        result->rowsSql =
            "BEGIN;\n" + std::string(std::istreambuf_iterator<char>(rows), {}) + "COMMIT;\n";
        std::ofstream(sqlPath) << result->rowsSql;
        return result;
    }();
    return *p;
}

// Replaces copy.sdf with a fresh copy of the base, so each iteration stores into the same starting
// state.
std::string freshCopy(const Prepared& p) {
    const std::string copy = p.base.folder() + "/copy.sdf";
    fs::remove(copy);
    fs::copy_file(p.base.path(), copy);
    return copy;
}

void BM_StoreMeasurements(benchmark::State& state) {
    const Prepared& p = prepared();
    for (auto _ : state) {
        state.PauseTiming();
        const std::string copy = freshCopy(p);
        state.ResumeTiming();
        // Opening the database is inside the timed span, together with the stores.
        palvex::Database db(copy);
        for (const auto& m : p.measurements) {
            palvex::storeMeasurement(db, m, p.target);
        }
    }
    state.SetItemsProcessed(state.iterations() * kMeasurements);
}

// Times the whole shell process, including its start-up and file opening, inserting the same rows
// in one transaction.
void BM_Sqlite3ShellSameRows(benchmark::State& state) {
    const Prepared& p = prepared();
    const std::string command =
        "sqlite3 '" + p.base.folder() + "/copy.sdf' < '" + p.base.folder() + "/rows.sql'";
    for (auto _ : state) {
        state.PauseTiming();
        freshCopy(p);
        state.ResumeTiming();
        // A non-zero status from the shell or from the system call skips the benchmark with an
        // error.
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("sqlite3 failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kMeasurements);
}

}  // namespace

BENCHMARK(BM_DownloadOverPseudoTerminal)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_StoreMeasurements)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Sqlite3ShellSameRows)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
