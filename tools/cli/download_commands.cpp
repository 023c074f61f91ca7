// Commands that bring device data into the database and send a protocol to the device.
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "DatabaseReader.h"
#include "DeviceSession.h"
#include "commands.h"
#include "numbers.h"

namespace palvexctl {
namespace {

// low and high split a 64-bit uid into the two 32-bit halves the device functions take;
// 0x0000000500000007 gives low 7 and high 5.
uint32_t low(uint64_t v) {
    return static_cast<uint32_t>(v);
}
uint32_t high(uint64_t v) {
    return static_cast<uint32_t>(v >> 32);
}

// The text the library leaves in device_message, with its "<br>" as line breaks.
std::string deviceMessage(const DatabaseReader& db) {
    // Only the first row of device_message is read; without a row the text is empty.
    auto row = db.firstRow("select tekst from device_message");
    std::string text = row ? (*row)[0] : "";
    // Each search starts again from the beginning, so every "<br>" is replaced and "a<br>b<br>"
    // becomes "a\nb\n".
    for (std::size_t at; (at = text.find("<br>")) != std::string::npos;) {
        text.replace(at, 4, "\n");
    }
    return text;
}

std::vector<uint64_t> queuedUids(const DatabaseReader& db) {
    // The queue is read as one comma-joined text in seq order. An empty queue gives NULL, which
    // arrives as "", so the loop adds nothing.
    auto row =
        db.firstRow("select group_concat(uid) from (select uid from download_queue order by seq)");
    std::vector<uint64_t> uids;
    std::stringstream list(row ? (*row)[0] : "");
    for (std::string item; std::getline(list, item, ',');) {
        uids.push_back(static_cast<uint64_t>(std::stoll(item)));
    }
    return uids;
}

int64_t registerDevice(PalvexDeviceHandle device) {
    // A result of -1 means the device gave no valid system information. Any other result of zero
    // or less means a database failure. A positive result is the device's key.
    const int64_t key = PalvexDeviceDetectAndSaveDevice(device);
    if (key == -1) {
        throw UsageError("the device gives no valid system information");
    }
    if (key <= 0) {
        throw UsageError("the database could not be opened or written");
    }
    return key;
}

// Fills the download queue (every measurement with `full`) and returns the protocol uid the
// information gives (0 for a full download). A device that cannot tell what it holds ends
// the command: an empty queue would read as "nothing to download".
int64_t writeDownloadInfo(PalvexDeviceHandle device, bool full) {
    const int64_t result =
        full ? PalvexDeviceGetFullDataDownloadInfo(device) : PalvexDeviceGetDownloadInfo(device);
    // Only -1 counts as failure here; any other value, including 0 after a full download, is
    // returned as the protocol uid.
    if (result == -1) {
        throw UsageError(
            "cannot read the device's measurement list (no answer or a damaged reply); nothing "
            "was downloaded. Check the connection and try again");
    }
    return result;
}

int registerCommand(CommandLine& line) {
    // --db is checked here only to fail early with a usage message; the session reads it again
    // itself.
    line.required("db");
    DeviceSession device(line);
    std::printf("Device registered as %lld.\n",
                static_cast<long long>(registerDevice(device.handle())));
    return 0;
}

int downloadInfo(CommandLine& line) {
    const std::string database = line.required("db");
    DeviceSession device(line);
    const bool full = line.flag("full");
    const int64_t protocol = writeDownloadInfo(device.handle(), full);
    if (!full) {
        std::printf("Protocol: %lld\n", static_cast<long long>(protocol));
    }
    // A fresh reader is opened after the device call, so the message shown is the one that call
    // left in the database.
    std::printf("%s", deviceMessage(DatabaseReader(database)).c_str());
    return 0;
}

int upload(CommandLine& line) {
    line.required("db");
    // The uid is parsed before the device is opened, so a bad --protocol fails without touching
    // the port.
    const uint64_t protocol = uidNumber(line.required("protocol"), "--protocol");
    DeviceSession device(line);
    // Result 1 means sent, 0 a database problem and -1 a refused protocol; any other value is
    // taken as a refused person or pattern.
    switch (PalvexDeviceUploadProtocol(device.handle(), low(protocol), high(protocol),
                                       line.flag("allow-add") ? 1 : 0)) {
        case 1:
            std::printf("Protocol %llu sent.\n", static_cast<unsigned long long>(protocol));
            return 0;
        case 0:
            throw UsageError("protocol " + std::to_string(protocol) +
                             " is not in the database, or the database cannot be read");
        case -1:
            throw UsageError("the device refused the protocol");
        default:
            throw UsageError("the device refused a person or a pattern");
    }
}

// The person download loop, accepting every subject made on the device as it is.
int savePersons(PalvexDeviceHandle device, bool allPersons) {
    auto step = allPersons ? PalvexDeviceDetectAndSaveAllPersons : PalvexDeviceDetectAndSavePersons;
    int created = 0;
    int64_t previous = 0;
    // Each call gets the key the previous call returned, starting at 0. A positive result is a
    // subject made on the device, 0 ends the loop normally, and a negative result ends it as a
    // failure.
    while ((previous = step(device, low(static_cast<uint64_t>(previous)),
                            high(static_cast<uint64_t>(previous)))) > 0) {
        std::printf("Subject made on the device: %s (%lld)\n",
                    PalvexDeviceGetLastEmptyPersonName(device), static_cast<long long>(previous));
        ++created;
    }
    if (previous < 0) {
        throw UsageError(
            "the device gives no protocol or person list, or a person could not be read or "
            "stored");
    }
    return created;
}

int persons(CommandLine& line) {
    line.required("db");
    DeviceSession device(line);
    const int created = savePersons(device.handle(), line.flag("full"));
    std::printf("Persons stored; %d made on the device with a name only.\n", created);
    return 0;
}

class ProgressBar {
public:
    // The bar is drawn only when stdout is a terminal, so piped output holds only the summary
    // lines; a total of zero draws nothing.
    explicit ProgressBar(std::size_t total) : m_total(total), m_terminal(::isatty(STDOUT_FILENO)) {}
    void show(std::size_t done) const {
        if (!m_terminal || m_total == 0) {
            return;
        }
        const std::size_t width = 40;
        // done must not exceed the total, or width - filled would wrap around. Example: 7 of 20
        // done gives 7*40/20 = 14 hashes and 26 spaces.
        const std::size_t filled = done * width / m_total;
        // The leading "\r" makes each call overwrite the previous bar on the same line. The flush
        // is needed because no newline is printed to push the text out.
        std::printf("\r[%s%s] %zu/%zu", std::string(filled, '#').c_str(),
                    std::string(width - filled, ' ').c_str(), done, m_total);
        std::fflush(stdout);
    }
    void finish() const {
        if (m_terminal && m_total > 0) {
            std::printf("\n");
        }
    }

private:
    std::size_t m_total;
    bool m_terminal;
};

// The program's whole download order: register, information, persons, preparation, every
// queued measurement, then the check that each arrived.
int download(CommandLine& line) {
    // All required options are read before the device is opened, so a missing --operator fails
    // without touching the port.
    const std::string database = line.required("db");
    const std::string operatorName = line.required("operator");
    const bool full = line.flag("full");
    DeviceSession device(line);
    // The key is not kept; the call only has to succeed, since it throws otherwise, before the
    // later steps run.
    registerDevice(device.handle());
    // The protocol uid returned here is not used; the measurements are fetched under the key from
    // the preparation step below.
    writeDownloadInfo(device.handle(), full);
    const int created = savePersons(device.handle(), full);
    const int64_t protocol =
        full ? PalvexDevicePrepareFullDownload(device.handle(), operatorName.c_str())
             : PalvexDevicePrepareProtocolDownload(device.handle(), operatorName.c_str());
    // Zero or less from either preparation call ends the command before any measurement is
    // fetched.
    if (protocol <= 0) {
        throw UsageError("the device's protocol could not be read or stored");
    }
    // The reader is opened only after the queue has been filled, and the queue is read once, in
    // seq order.
    DatabaseReader reader(database);
    const std::vector<uint64_t> queue = queuedUids(reader);
    ProgressBar bar(queue.size());
    std::size_t done = 0;
    bar.show(done);
    for (uint64_t uid : queue) {
        const auto key = static_cast<uint64_t>(protocol);
        // The first failed measurement stops the loop; the uids after it are not tried and show up
        // as missing in the check below.
        if (PalvexDeviceDownloadMeasurement(device.handle(), low(uid), high(uid), low(key),
                                            high(key)) <= 0) {
            // Finishing first puts the error on its own line instead of after the bar.
            bar.finish();
            std::fprintf(stderr, "palvexctl: measurement %llu could not be downloaded\n",
                         static_cast<unsigned long long>(uid));
            break;
        }
        bar.show(++done);
    }
    bar.finish();
    // Counts the queued uids that have no m66detud_pattern row with that id, so a measurement
    // counts as stored only if its row exists, whatever the download call returned.
    auto missing = reader.firstRow(
        "select count(*) from download_queue q where not exists "
        "(select 1 from m66detud_pattern where m66detud_pattern_id = q.uid)");
    const long long notStored = missing ? std::stoll((*missing)[0]) : 0;
    std::printf(
        "Protocol %lld: %zu of %zu measurements stored, %lld missing; %d subjects made on "
        "the device.\n",
        static_cast<long long>(protocol), queue.size() - static_cast<std::size_t>(notStored),
        queue.size(), notStored, created);
    // Exits 1 whenever any queued measurement lacks its row, even when the loop met no failure.
    return notStored == 0 ? 0 : 1;
}

}  // namespace

std::vector<Command> downloadCommands() {
    // Each entry pairs a command name and its help texts with its run function. The usage texts
    // leave out --port and --db, which every one of these commands needs.
    return {
        {"register", "", "Register the device in the database",
         "Finds or creates the device's row by its serial number and prints its key.",
         registerCommand},
        {"download-info", "[--full]", "Show what a download would bring",
         "Fills the download queue with the measurements of the device's protocol (every\n"
         "measurement with --full) and prints the counts.",
         downloadInfo},
        {"upload", "--protocol UID [--allow-add]", "Send a protocol of the database to the device",
         "Sends the protocol with its subjects and patterns. UID is the protocol's key, decimal\n"
         "or hexadecimal with 0x. --allow-add lets the device's user add persons.",
         upload},
        {"persons", "[--full]", "Store the device's persons in the database",
         "Stores the persons of the device's protocol (every person with --full) that the\n"
         "database lacks; persons made on the device with a name only are kept as they are.",
         persons},
        {"download", "[--full] --operator NAME", "Download the device's measurements",
         "Registers the device, stores its persons and protocol (a new protocol of everything\n"
         "with --full), then every queued measurement, and checks that each arrived. Exits 1\n"
         "when a measurement is missing.",
         download},
    };
}

}  // namespace palvexctl
