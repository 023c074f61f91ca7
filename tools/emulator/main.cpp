// palvex-emulator: a simulated myometer on a pseudo-terminal; see README.md.
#include <getopt.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

#include "Emulator.h"
#include "EmulatorOptions.h"
#include "EmulatorPort.h"
#include "FixtureGenerator.h"
#include "FrameLog.h"
#include "Store.h"
#include "diagnostics.h"

namespace {

using namespace palvex::emulator;

// Exit status for bad command-line options; failures at run time use EXIT_FAILURE instead.
constexpr int kUsageError = 2;

// Written only by the signal handler and passed to the emulator loop; volatile sig_atomic_t is the
// type a handler may set for the main code to read.
volatile std::sig_atomic_t g_stopRequested = 0;

void requestStop(int) {
    g_stopRequested = 1;
}

const char kUsage[] =
    "usage: palvex-emulator [--fixture FILE] [--port DEVICE] [--codepage NAME]\n"
    "                       [--log FILE] [--dump FILE] [--window N] [--stop-after N]\n"
    "                       [--noise-before-reply | --lone-etx | --foreign-frame |\n"
    "                        --bad-checksum | --zero-length | --header-then-silence |\n"
    "                        --silent | --completion-before-reply |\n"
    "                        --reply-after-next-request]\n"
    "                       [--refuse TYPE=CODE]... [--delay MS]\n"
    "                       [--fault-on TYPE] [--fault-count N]\n"
    "       palvex-emulator --generate [--persons N] [--patterns N] [--measurements N]\n"
    "                       [--seed S] [--profiles N] [--mode N] [--graphs LIST]\n"
    "TYPE is a frame type in hex (0x1d) or its command name (CMD_SET_SETTINGS).\n";

// Codes start at 256 so they cannot equal a character getopt_long returns; an unknown option comes
// back as '?', reaches the default case and throws.
enum LongOnly {
    kFixture = 256,
    kPort,
    kCodePage,
    kLog,
    kDump,
    kWindow,
    kStopAfter,
    kRefuse,
    kDelay,
    kFaultOn,
    kFaultCount,
    kGenerate,
    kPersons,
    kPatterns,
    kMeasurements,
    kSeed,
    kProfiles,
    kMode,
    kGraphs,
    kHelp,
    kFirstFault,  // followed by one value per reply fault, in the order of kFaultFlags
};

struct FaultFlag {
    const char* name;
    Fault fault;
};
// The order sets each flag's code: the flag at index i is reported as kFirstFault + i.
constexpr FaultFlag kFaultFlags[] = {
    {"noise-before-reply", Fault::NoiseBeforeReply},
    {"lone-etx", Fault::LoneEtx},
    {"foreign-frame", Fault::ForeignFrameBeforeReply},
    {"bad-checksum", Fault::BadChecksum},
    {"zero-length", Fault::ZeroLength},
    {"header-then-silence", Fault::HeaderThenSilence},
    {"silent", Fault::Silence},
    {"completion-before-reply", Fault::CompletionBeforeReply},
    {"reply-after-next-request", Fault::ReplyAfterNextRequest},
};

// Base 0 lets stol read decimal, 0x hex or leading-0 octal, so "0x10" gives 16. Empty text,
// trailing characters, out-of-range values and values below min all throw invalid_argument naming
// the option.
long parseNumber(const char* option, const std::string& text, long min) {
    std::size_t end = 0;
    long value = 0;
    try {
        value = std::stol(text, &end, 0);
    } catch (const std::exception&) {
        end = 0;
    }
    if (end == 0 || end != text.size() || value < min) {
        throw std::invalid_argument(std::string("--") + option +
                                    ": not a number >= " + std::to_string(min) + ": " + text);
    }
    return value;
}

palvex::FrameType parseType(const char* option, const std::string& text) {
    auto type = parseFrameType(text);
    if (!type) {
        throw std::invalid_argument(std::string("--") + option + ": unknown frame type " + text);
    }
    return *type;
}

// Splits at the first '='; the code must be 1..255, so 0, kAccepted, cannot be configured as a
// refusal. A repeated type keeps the last code given.
void parseRefusal(const std::string& text, FaultOptions& faults) {
    auto equals = text.find('=');
    if (equals == std::string::npos) {
        throw std::invalid_argument("--refuse: expected TYPE=CODE, got " + text);
    }
    long code = parseNumber("refuse", text.substr(equals + 1), 1);
    if (code > 0xFF) {
        throw std::invalid_argument("--refuse: code above 255: " + text);
    }
    faults.refusals[parseType("refuse", text.substr(0, equals))] = static_cast<uint8_t>(code);
}

// A comma-separated list of positions such as "0,2"; empty for none.
std::vector<int> parsePositions(const std::string& text) {
    std::vector<int> positions;
    std::size_t start = 0;
    // An empty item before the first comma or between two commas throws, because parseNumber
    // rejects empty text; a single trailing comma just ends the loop.
    while (start < text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            comma = text.size();
        }
        positions.push_back(
            static_cast<int>(parseNumber("graphs", text.substr(start, comma - start), 0)));
        start = comma + 1;
    }
    return positions;
}

EmulatorOptions parseOptions(int argc, char** argv) {
    // The fault flags are appended after these, and the terminating entry getopt_long needs goes
    // last of all.
    std::vector<option> longOptions = {
        {"fixture", required_argument, nullptr, kFixture},
        {"port", required_argument, nullptr, kPort},
        {"codepage", required_argument, nullptr, kCodePage},
        {"log", required_argument, nullptr, kLog},
        {"dump", required_argument, nullptr, kDump},
        {"window", required_argument, nullptr, kWindow},
        {"stop-after", required_argument, nullptr, kStopAfter},
        {"refuse", required_argument, nullptr, kRefuse},
        {"delay", required_argument, nullptr, kDelay},
        {"fault-on", required_argument, nullptr, kFaultOn},
        {"fault-count", required_argument, nullptr, kFaultCount},
        {"generate", no_argument, nullptr, kGenerate},
        {"persons", required_argument, nullptr, kPersons},
        {"patterns", required_argument, nullptr, kPatterns},
        {"measurements", required_argument, nullptr, kMeasurements},
        {"seed", required_argument, nullptr, kSeed},
        {"profiles", required_argument, nullptr, kProfiles},
        {"mode", required_argument, nullptr, kMode},
        {"graphs", required_argument, nullptr, kGraphs},
        {"help", no_argument, nullptr, kHelp},
    };
    for (std::size_t i = 0; i < std::size(kFaultFlags); ++i) {
        longOptions.push_back(
            {kFaultFlags[i].name, no_argument, nullptr, kFirstFault + static_cast<int>(i)});
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});

    EmulatorOptions options;
    int c = 0;
    // The empty short-option string means only long options are accepted; value is empty for
    // options that take no argument.
    while ((c = getopt_long(argc, argv, "", longOptions.data(), nullptr)) != -1) {
        const std::string value = optarg ? optarg : "";
        switch (c) {
            case kFixture:
                options.fixturePath = value;
                break;
            case kPort:
                options.portPath = value;
                break;
            case kCodePage:
                options.codePage = value;
                break;
            case kLog:
                options.logPath = value;
                break;
            case kDump:
                options.dumpPath = value;
                break;
            case kWindow:
                options.window = static_cast<int>(parseNumber("window", value, 0));
                break;
            case kStopAfter:
                options.stopAfter = static_cast<int>(parseNumber("stop-after", value, 0));
                break;
            case kRefuse:
                parseRefusal(value, options.faults);
                break;
            case kDelay:
                options.faults.delay = Milliseconds(parseNumber("delay", value, 0));
                break;
            case kFaultOn:
                options.faults.faultOn = parseType("fault-on", value);
                break;
            case kFaultCount:
                options.faults.faultCount = static_cast<int>(parseNumber("fault-count", value, 0));
                break;
            case kGenerate:
                options.generate = true;
                break;
            case kPersons:
                options.generator.persons = static_cast<int>(parseNumber("persons", value, 0));
                break;
            case kPatterns:
                options.generator.patterns = static_cast<int>(parseNumber("patterns", value, 0));
                break;
            case kMeasurements:
                options.generator.measurements =
                    static_cast<int>(parseNumber("measurements", value, 0));
                break;
            case kSeed:
                // Parsing goes through long, so seeds above LONG_MAX are rejected as out of range.
                options.generator.seed = static_cast<uint64_t>(parseNumber("seed", value, 0));
                break;
            case kProfiles:
                // At least one profile is required.
                options.generator.profiles = static_cast<int>(parseNumber("profiles", value, 1));
                break;
            case kMode:
                options.generator.mode = static_cast<int>(parseNumber("mode", value, 0));
                break;
            case kGraphs:
                options.generator.graphPositions = parsePositions(value);
                break;
            case kHelp:
                std::cout << kUsage;
                // Help exits at once; options after it are not parsed.
                std::exit(0);
            default:
                if (c >= kFirstFault &&
                    c < kFirstFault + static_cast<int>(std::size(kFaultFlags))) {
                    // A second fault flag throws, even a repeat of the same one.
                    if (options.faults.fault != Fault::None) {
                        throw std::invalid_argument("only one reply fault at a time");
                    }
                    options.faults.fault = kFaultFlags[c - kFirstFault].fault;
                    break;
                }
                throw std::invalid_argument("unknown option");
        }
    }
    // Positional arguments are rejected.
    if (optind < argc) {
        throw std::invalid_argument(std::string("unexpected argument ") + argv[optind]);
    }
    return options;
}

// SIGTERM and SIGINT only set g_stopRequested; run receives the flag, and serve still writes the
// dump once run returns.
void installStopHandlers() {
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a signal wakes the loop from poll at once
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int serve(const EmulatorOptions& options) {
    // A missing or invalid fixture throws before the port opens, and main turns that into
    // EXIT_FAILURE.
    Store store = options.fixturePath.empty() ? defaultStore() : loadStore(options.fixturePath);
    // --window overrides the fixture's screen.
    if (options.window) {
        store.window = *options.window;
    }
    // The emulator's store and frame log hold code-page texts in string fields all its life.
    palvex::QuietCodePageTextComplaints quiet;
    palvex::TextCodec codec(options.codePage);
    FrameLog log = options.logPath.empty() ? FrameLog() : FrameLog(options.logPath, codec);
    installStopHandlers();
    auto port = options.portPath.empty() ? EmulatorPort::openPseudoTerminal()
                                         : EmulatorPort::openSerialDevice(options.portPath);
    // The port path is the first line on stdout, flushed by endl before serving starts.
    std::cout << port->path() << std::endl;

    Emulator emulator(*port, store, codec, options.faults, options.stopAfter, log);
    int status = EXIT_SUCCESS;
    // A failure inside the run is reported but does not skip the dump: the store is written in
    // whatever state it reached, and the status becomes EXIT_FAILURE.
    try {
        emulator.run(g_stopRequested);
    } catch (const std::exception& e) {
        std::cerr << "palvex-emulator: " << e.what() << '\n';
        status = EXIT_FAILURE;
    }
    if (!options.dumpPath.empty()) {
        saveStore(store, options.dumpPath);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    EmulatorOptions options;
    try {
        // Option errors print the usage text and return 2, distinct from failures at run time.
        options = parseOptions(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "palvex-emulator: " << e.what() << '\n' << kUsage;
        return kUsageError;
    }
    try {
        if (options.generate) {
            // --generate prints the fixture JSON to stdout and returns without opening a port;
            // serving options are not used.
            std::cout << storeToJson(generateFixture(options.generator)).dump(2) << '\n';
            return EXIT_SUCCESS;
        }
        return serve(options);
    } catch (const std::exception& e) {
        std::cerr << "palvex-emulator: " << e.what() << '\n';
        return EXIT_FAILURE;
    }
}
