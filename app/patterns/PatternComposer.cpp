/*
 * Holds the pattern being composed and its ordered entries, and checks edits against the ranges
 * and settings of the current mode. Open loads, starts or copies a pattern and records a baseline.
 * The setters change the working row and emit changed. AddProfiles turns a profile choice into
 * entries, creating missing base profiles. Save validates, stores and reloads from the database so
 * the baseline matches what was written. Modified compares the working row and entries with the
 * baseline, and entry positions are renumbered from 1 after each insert, removal or move.
 */
#include "PatternComposer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "log_message.h"
#include "new_id.h"
#include "person_store.h"
#include "settings.h"
#include "settings_keys.h"
#include "tap_time.h"

namespace palvex {
namespace {

// Multi-scan starts with this tap quantity.
constexpr int kFirstTapQuantity = 5;
// A threshold setting that is no number.
constexpr int kFallbackThreshold = 80000;
constexpr int kSmallintMax = std::numeric_limits<qint16>::max();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kMsPerSecond = 1000;

// Falls back only when the trimmed text is no int: " 12 " gives 12, while "abc" or an empty value
// gives the fallback.
int integerSetting(const char* key, int fallback) {
    bool number = false;
    const int value = ReadSetting(QString::fromLatin1(key)).trimmed().toInt(&number);
    return number ? value : fallback;
}

// Only exactly "1" after trimming counts as on, so "true" or "2" read as off.
bool flagSetting(const char* key) {
    return ReadSetting(QString::fromLatin1(key)).trimmed() == QStringLiteral("1");
}

// ProbeJump, and any value the switch does not match, map to the probe jump key.
const char* thresholdKey(Detection detection) {
    switch (detection) {
        case Detection::ExcessiveNoise:
            return keys::meter::SpinExcessiveNoise;
        case Detection::PlasticDeformation:
            return keys::meter::SpinPlasticDeformation;
        case Detection::ProbeJump:
            break;
    }
    return keys::meter::SpinProbeJump;
}

// Returns a reference, so the same mapping serves reading (DetectionOn, where a const row gives a
// const reference) and writing (SetDetection).
template <class Row>
auto& threshold(Row& row, Detection detection) {
    switch (detection) {
        case Detection::ExcessiveNoise:
            return row.excessiveNoise;
        case Detection::PlasticDeformation:
            return row.plasticDeformation;
        case Detection::ProbeJump:
            break;
    }
    return row.probeJump;
}

// A value with only the codes the regular mode allows, in walking order.
std::vector<int> keptCodes(const std::vector<int>& codes, const std::vector<int>& allowed) {
    // The result keeps the order and any duplicates of codes: codes {2, 1, 0} with allowed {0, 1}
    // give {1, 0}.
    std::vector<int> kept;
    for (const int code : codes) {
        if (std::find(allowed.begin(), allowed.end(), code) != allowed.end()) {
            kept.push_back(code);
        }
    }
    return kept;
}

// The checked codes in the order of the boxes, whatever order they were given in.
template <std::size_t N>
std::vector<int> walked(const std::vector<int>& checked, const std::array<int, N>& order) {
    // Each code of order appears at most once, so duplicates in checked collapse and codes that
    // are not in order are dropped.
    std::vector<int> result;
    for (const int code : order) {
        if (std::find(checked.begin(), checked.end(), code) != checked.end()) {
            result.push_back(code);
        }
    }
    return result;
}

}  // namespace

// The result is the product of the four walked lists, with posture varying slowest. For example, 2
// postures, 1 side, 3 locations and 1 state give 6 combinations: the first posture's three
// locations come first.
std::vector<ProfileCombination> Combinations(const ProfileChoice& choice) {
    std::vector<ProfileCombination> combinations;
    for (const int posture : walked(choice.postures, kPostureCodes)) {
        for (const int side : walked(choice.sides, kSideCodes)) {
            for (const int location : walked(choice.locations, kLocationCodes)) {
                for (const int state : walked(choice.states, kStateCodes)) {
                    combinations.push_back({posture, side, location, state});
                }
            }
        }
    }
    return combinations;
}

// Sides pass through unchanged. Postures other than 0 and 1 are dropped, and location and state
// are forced to 0: postures {0, 2} give one posture, 0.
ProfileChoice RegularChoice(const ProfileChoice& choice) {
    ProfileChoice regular = choice;
    regular.postures = keptCodes(choice.postures, {0, 1});
    regular.locations = {0};
    regular.states = {0};
    return regular;
}

// Delay and interval keep the struct's own defaults when their settings are no int, and the show
// flags are on only for "1".
EntryDefaults EntryDefaults::FromSettings() {
    EntryDefaults defaults;
    defaults.tapTime = TapTimeTenths(ReadSetting(QString::fromLatin1(keys::meter::TapTime)));
    defaults.delay = integerSetting(keys::meter::Delay, defaults.delay);
    defaults.interval = integerSetting(keys::meter::Interval, defaults.interval);
    defaults.showFrequency = flagSetting(keys::meter::ShowFrequency);
    defaults.showDecrement = flagSetting(keys::meter::ShowDecrement);
    defaults.showStiffness = flagSetting(keys::meter::ShowStiffness);
    defaults.showCreepability = flagSetting(keys::meter::ShowCreepability);
    defaults.showRelaxation = flagSetting(keys::meter::ShowRelaxation);
    return defaults;
}

EntryRanges EntryRanges::ForMode(bool diagnostics) {
    // The columns' own limits bound the diagnostics mode: taptime and interval
    // are int, kordsus smallint.
    if (diagnostics) {
        // Dividing int max by each conversion factor keeps the tap time in tenths and the interval
        // in milliseconds within int after SetEntryTapTimeMs and SetEntryIntervalSeconds multiply
        // back.
        return {5, kIntMax / kTapTimeTenthsPerMs, 0.4, static_cast<double>(kIntMax / kMsPerSecond),
                kSmallintMax};
    }
    return {5, 15, 0.7, 1.0, 100};
}

EntryRanges EntryRanges::Current() {
    return ForMode(ReadSetting(QString::fromLatin1(keys::uitweaks::DiagnosticsMode)).trimmed() ==
                   QStringLiteral("1"));
}

PatternComposer::PatternComposer(QObject* parent) : QObject(parent) {}

QString PatternComposer::Caption() const {
    switch (mode_) {
        case ComposerMode::New:
            return tr("Pattern composer - New");
        case ComposerMode::Edit:
            return tr("Pattern composer - Edit");
        case ComposerMode::Copy:
            break;
    }
    return tr("Pattern composer - Copy");
}

// The key is taken at once, and stored_ false makes Save insert. Excessive noise and plastic
// deformation start on, with the thresholds from the settings; probe jump starts off.
void PatternComposer::startNew() {
    pattern_ = PatternRow{};
    pattern_.id = NewId();
    entries_.clear();
    stored_ = false;
    SetDetection(Detection::ExcessiveNoise, true);
    SetDetection(Detection::PlasticDeformation, true);
    SetDetection(Detection::ProbeJump, false);
}

bool PatternComposer::Open(ComposerMode mode, qint64 patternId) {
    mode_ = mode;
    // Ranges are read once per Open, so a changed diagnostics setting applies from the next Open
    // on.
    ranges_ = EntryRanges::Current();
    bool opened = true;
    if (mode == ComposerMode::Edit) {
        const std::optional<PatternRow> row = LoadPattern(patternId);
        opened = row.has_value();
        if (opened) {
            pattern_ = *row;
            entries_ = LoadPatternEntries(patternId);
            stored_ = true;
        } else {
            // An unknown key in Edit mode falls back to a new pattern, and Open returns false.
            mode_ = ComposerMode::New;
            startNew();
        }
        // A tap quantity of 0 or less means triple scan; any positive quantity means multi-scan.
        scan_ = pattern_.tapQuantity <= 0 ? ScanMode::Triplescan : ScanMode::Multiscan;
    } else {
        startNew();
        scan_ = ScanMode::Multiscan;
        if (mode == ComposerMode::Copy) {
            opened = copyFrom(patternId);
            scan_ = pattern_.tapQuantity <= 0 ? ScanMode::Triplescan : ScanMode::Multiscan;
        }
    }
    // A new pattern starts as an unchanged multi-scan; a copy is unsaved from the start.
    if (mode != ComposerMode::Edit) {
        // For a new pattern the quantity is 0 under multi-scan, so this sets 5 taps and delay code
        // 0. A copy already matches its mode, so its quantity is kept.
        SetScanMode(scan_);
    }
    // With an empty baseline, a copy reads as Modified until it is saved.
    baseline_ = mode == ComposerMode::Copy ? PatternRow{} : pattern_;
    baselineEntries_ = mode == ComposerMode::Copy ? std::vector<PatternEntry>{} : entries_;
    emit changed();
    return opened;
}

bool PatternComposer::copyFrom(qint64 sourceId) {
    const std::optional<PatternRow> source = LoadPattern(sourceId);
    if (!source) {
        return false;
    }
    // The copy keeps the fresh key from startNew. Its entries get new keys and are appended to the
    // list startNew emptied, keeping the source's positions.
    const qint64 copyId = pattern_.id;
    pattern_ = *source;
    pattern_.id = copyId;
    // A detection that is on in the source takes the current setting's threshold.
    SetDetection(Detection::ExcessiveNoise, source->excessiveNoise != 0);
    SetDetection(Detection::PlasticDeformation, source->plasticDeformation != 0);
    SetDetection(Detection::ProbeJump, source->probeJump != 0);
    pattern_.protocolUses = 0;
    for (PatternEntry entry : LoadPatternEntries(sourceId)) {
        entry.id = NewId();
        entries_.push_back(entry);
    }
    return true;
}

bool PatternComposer::Modified() const {
    return !(pattern_ == baseline_) || entries_ != baselineEntries_;
}

void PatternComposer::SetName(const QString& name) {
    pattern_.name = name;
    emit changed();
}

void PatternComposer::SetDescription(const QString& description) {
    pattern_.description = description;
    emit changed();
}

bool PatternComposer::DetectionOn(Detection detection) const {
    return threshold(pattern_, detection) != 0;
}

void PatternComposer::SetDetection(Detection detection, bool on) {
    // The setting is read on each call, and a value that is no number gives 80000. A setting of 0
    // turns a detection "on" that then reads back as off.
    threshold(pattern_, detection) =
        on ? integerSetting(thresholdKey(detection), kFallbackThreshold) : 0;
    emit changed();
}

bool PatternComposer::SetScanMode(ScanMode scan) {
    if (Locked() || scan == ScanMode::None) {
        return false;
    }
    scan_ = scan;
    const bool triple = scan == ScanMode::Triplescan;
    // Only a change between triple and multi resets the values. For example, multi-scan with 12
    // taps set to multi-scan again keeps 12, while switching to triple scan sets the quantity and
    // delay code to 0.
    if (triple ? pattern_.tapQuantity != 0 : pattern_.tapQuantity == 0) {
        pattern_.tapQuantity = triple ? 0 : kFirstTapQuantity;
        pattern_.delayCode = 0;
    }
    emit changed();
    return true;
}

bool PatternComposer::SetTapQuantity(int quantity) {
    if (Locked() || scan_ != ScanMode::Multiscan) {
        return false;
    }
    // In regular mode 0 becomes 1 and 250 becomes 100.
    pattern_.tapQuantity = std::clamp(quantity, 1, ranges_.tapQuantityMax);
    emit changed();
    return true;
}

int PatternComposer::AddProfiles(const ChosenObject& object, const ProfileChoice& given,
                                 int currentRow) {
    if (Locked()) {
        return -1;
    }
    const ProfileChoice choice = advanced_ ? given : RegularChoice(given);
    const std::vector<ProfileCombination> combinations = Combinations(choice);
    int added = 0;
    // The first pass counts only entries that would be new: a missing base profile counts, and a
    // profile the pattern already holds does not. The limit check therefore ignores duplicates,
    // and a choice with an empty field gives 0 here.
    for (const ProfileCombination& c : combinations) {
        const qint64 profile = FindBaseProfile(object.id, c.side, c.state, c.posture, c.location);
        if (profile == 0 || !holdsProfile(profile)) {
            ++added;
        }
    }
    if (EntryCount() + added > kMaxEntries) {
        LogMessage(tr("Maximum %1 profiles allowed in pattern.").arg(kMaxEntries), mlApp, mmInf);
        return -1;
    }
    if (choice.postures.empty() || choice.sides.empty() || choice.locations.empty() ||
        choice.states.empty()) {
        LogMessage(tr("Please select at least one option in every field of \"Profiles\" section."),
                   mlApp, mmInf);
        return -1;
    }
    if (scan_ == ScanMode::None) {
        LogMessage(tr("Please select Mode before entering Profiles."), mlApp, mmInf);
        return -1;
    }
    if (object.id == 0) {
        return -1;
    }
    const EntryDefaults defaults = EntryDefaults::FromSettings();
    // New entries go right after the current row. With 3 entries and current row 1 they fill rows
    // 2, 3 and so on. A row out of range appends.
    int insertAt = entries_.empty() || currentRow < 0 || currentRow >= EntryCount()
                       ? EntryCount()
                       : currentRow + 1;
    int last = -1;
    for (const ProfileCombination& c : combinations) {
        qint64 profile = FindBaseProfile(object.id, c.side, c.state, c.posture, c.location);
        if (profile == 0) {
            profile = InsertBaseProfile(object.id, c.side, c.state, c.posture, c.location);
            if (profile == 0) {
                LogMessage(tr("The profile could not be created (see the data log)."), mlData,
                           mmErr);
                // Entries added before the failure stay, and they are still renumbered and
                // reported.
                break;
            }
        }
        // A profile already in the pattern is skipped, so adding the same choice twice adds
        // nothing.
        if (holdsProfile(profile)) {
            continue;
        }
        PatternEntry entry;
        entry.id = NewId();
        entry.profile = profile;
        entry.withGraph = choice.withGraph;
        entry.tapTime = defaults.tapTime;
        entry.delay = defaults.delay;
        entry.interval = defaults.interval;
        entry.showFrequency = defaults.showFrequency;
        entry.showDecrement = defaults.showDecrement;
        entry.showStiffness = defaults.showStiffness;
        entry.showCreepability = defaults.showCreepability;
        entry.showRelaxation = defaults.showRelaxation;
        entry.objectId = object.id;
        entry.objectName = object.name;
        entry.tissue = object.tissue;
        entry.postureWord = ChoiceWord(QStringLiteral("profiil_asend"), c.posture);
        entry.sideWord = ChoiceWord(QStringLiteral("profiil_kehapool"), c.side);
        entry.locationWord = ChoiceWord(QStringLiteral("profiil_asukoht"), c.location);
        entry.stateWord = ChoiceWord(QStringLiteral("profiil_seisund"), c.state);
        entries_.insert(entries_.begin() + insertAt, entry);
        // The row of the last entry inserted is returned, or -1 if every combination was already
        // held.
        last = insertAt++;
    }
    renumber();
    emit changed();
    return last;
}

bool PatternComposer::holdsProfile(qint64 profile) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [profile](const PatternEntry& e) { return e.profile == profile; });
}

bool PatternComposer::HoldsObject(qint64 objectId) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [objectId](const PatternEntry& e) { return e.objectId == objectId; });
}

// Positions are 1-based and follow the list order with no gaps.
void PatternComposer::renumber() {
    int position = 1;
    for (PatternEntry& entry : entries_) {
        entry.position = position++;
    }
}

bool PatternComposer::RemoveEntry(int row) {
    if (Locked() || row < 0 || row >= EntryCount()) {
        return false;
    }
    entries_.erase(entries_.begin() + row);
    renumber();
    emit changed();
    return true;
}

int PatternComposer::MoveEntry(int row, int step) {
    const int target = row + step;
    // A move past either end returns row unchanged: row 0 with step -1 returns 0, and nothing is
    // emitted.
    if (row < 0 || row >= EntryCount() || target < 0 || target >= EntryCount()) {
        return row;
    }
    std::swap(entries_[static_cast<std::size_t>(row)], entries_[static_cast<std::size_t>(target)]);
    renumber();
    emit changed();
    return target;
}

PatternEntry* PatternComposer::entryAt(int row) {
    // An out-of-range row gives null, so the entry setters do nothing for it.
    return row >= 0 && row < EntryCount() ? &entries_[static_cast<std::size_t>(row)] : nullptr;
}

void PatternComposer::SetEntryTapTimeMs(int row, int milliseconds) {
    if (PatternEntry* entry = entryAt(row)) {
        // For example, 20 ms in regular mode is clamped to 15 and stored in tenths.
        entry->tapTime = std::clamp(milliseconds, ranges_.tapTimeMinMs, ranges_.tapTimeMaxMs) *
                         kTapTimeTenthsPerMs;
        emit changed();
    }
}

void PatternComposer::SetEntryIntervalSeconds(int row, double seconds) {
    if (PatternEntry* entry = entryAt(row)) {
        const double kept =
            std::clamp(seconds, ranges_.intervalMinSeconds, ranges_.intervalMaxSeconds);
        // Rounded to whole milliseconds, so 0.85 s gives 850. Clamping first keeps the product
        // within int.
        entry->interval = static_cast<int>(std::llround(kept * kMsPerSecond));
        emit changed();
    }
}

SaveProblem PatternComposer::Save() {
    // The checks run in order: blank name, no entries, then a name taken. The first failing check
    // decides the result.
    const QString name = pattern_.name.trimmed();
    if (name.isEmpty()) {
        LogMessage(tr("Please enter pattern name."), mlApp, mmInf);
        return SaveProblem::NoName;
    }
    if (entries_.empty()) {
        LogMessage(tr("Please select Mode and Objects!"), mlApp, mmInf);
        return SaveProblem::NoEntries;
    }
    // Only new and copied patterns are checked against the names of live patterns.
    if (mode_ != ComposerMode::Edit && CountLivePatternsNamed(name) != 0) {
        LogMessage(tr("This Pattern name already exists. Please insert new Pattern name!"), mlApp,
                   mmInf);
        return SaveProblem::NameTaken;
    }
    pattern_.name = name;
    // A stored, unchanged pattern skips the write but is still reloaded below.
    if ((Modified() || !stored_) && !StorePattern(pattern_, !stored_, entries_)) {
        LogMessage(tr("The pattern could not be saved (see the data log)."), mlData, mmErr);
        return SaveProblem::Database;
    }
    stored_ = true;
    mode_ = ComposerMode::Edit;
    // Reloading takes whatever the database holds, so the baseline matches the stored data.
    entries_ = LoadPatternEntries(pattern_.id);
    if (const std::optional<PatternRow> row = LoadPattern(pattern_.id)) {
        pattern_ = *row;
    }
    baseline_ = pattern_;
    baselineEntries_ = entries_;
    emit changed();
    return SaveProblem::None;
}

void PatternComposer::Reload() {
    // A pattern that has never been stored has nothing to reload.
    if (!stored_) {
        return;
    }
    if (const std::optional<PatternRow> row = LoadPattern(pattern_.id)) {
        // Entries are not reloaded. If the row had no unsaved edits, the baseline follows it so
        // Modified stays false. Otherwise the old baseline is kept and compared with the reloaded
        // row.
        const bool unchanged = pattern_ == baseline_;
        pattern_ = *row;
        if (unchanged) {
            baseline_ = pattern_;
        }
    }
    emit changed();
}

}  // namespace palvex
