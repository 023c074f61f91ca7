#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <vector>

#include "pattern_store.h"

// The pattern being composed: its row and its entry list, held in memory until
// saved, with the rules of the composer window (the order in which checked
// profile combinations become entries, the entry limit, the scan modes and the
// lock of a pattern already used in protocols). Messages go through LogMessage.
namespace palvex {

enum class ComposerMode { New, Edit, Copy };
enum class ScanMode { None, Triplescan, Multiscan };
enum class Detection { ExcessiveNoise, PlasticDeformation, ProbeJump };
enum class SaveProblem { None, NoName, NoEntries, NameTaken, Database };

// The codes of the profile boxes, in the order they are walked.
inline constexpr std::array<int, 3> kPostureCodes{0, 1, 2};         // Lying, Sitting, Standing
inline constexpr std::array<int, 3> kSideCodes{1, 2, 3};            // Left, Right, Center
inline constexpr std::array<int, 5> kLocationCodes{0, 1, 2, 3, 4};  // Central .. Lateral
inline constexpr std::array<int, 2> kStateCodes{0, 1};              // Relaxed, Contracted

// A pattern holds at most this many entries.
inline constexpr int kMaxEntries = 50;

// The checked profile boxes (codes) and the "Accel.Signal" box.
struct ProfileChoice {
    std::vector<int> postures;
    std::vector<int> sides;
    std::vector<int> locations;
    std::vector<int> states;
    bool withGraph = false;
};

struct ProfileCombination {
    int posture = 0;
    int side = 0;
    int location = 0;
    int state = 0;
};

// Every checked combination: posture, then side, then location, then state,
// each in the order of its boxes.
std::vector<ProfileCombination> Combinations(const ProfileChoice& choice);
// What the regular mode measures of a choice: Central, Relaxed, never Standing.
ProfileChoice RegularChoice(const ProfileChoice& choice);

// The tap settings a new entry gets, from the meter.* settings.
struct EntryDefaults {
    int tapTime = 150;   // tenths of a millisecond
    int delay = 700;     // ms
    int interval = 800;  // ms
    bool showFrequency = true;
    bool showDecrement = true;
    bool showStiffness = true;
    bool showCreepability = false;
    bool showRelaxation = false;

    static EntryDefaults FromSettings();
};

// What the editors accept; the diagnostics mode lifts the upper bounds to the columns' ranges.
struct EntryRanges {
    int tapTimeMinMs = 5;
    int tapTimeMaxMs = 15;
    double intervalMinSeconds = 0.7;
    double intervalMaxSeconds = 1.0;
    int tapQuantityMax = 100;

    static EntryRanges ForMode(bool diagnostics);
    // For the uitweaks.DiagnosticsMode setting.
    static EntryRanges Current();
};

// The object the entries are added for, as the objects tree shows it.
struct ChosenObject {
    qint64 id = 0;  // 0: the current tree row is no object
    QString name;
    QString tissue;
};

class PatternComposer : public QObject {
    Q_OBJECT

public:
    explicit PatternComposer(QObject* parent = nullptr);

    // New (id ignored), Edit of a stored pattern, or Copy of the source
    // pattern into a new unsaved one. False when the pattern cannot be read
    // (a new pattern is started instead).
    bool Open(ComposerMode mode, qint64 patternId);
    ComposerMode Mode() const { return mode_; }
    QString Caption() const;
    const EntryRanges& Ranges() const { return ranges_; }

    const PatternRow& Pattern() const { return pattern_; }
    qint64 Id() const { return pattern_.id; }
    // Used in protocols: entries cannot be added or removed, the mode not changed.
    bool Locked() const { return pattern_.protocolUses > 0; }
    // Pattern row or entries differ from what is stored (or, for a new pattern, from its start).
    bool Modified() const;

    void SetName(const QString& name);
    void SetDescription(const QString& description);
    bool DetectionOn(Detection detection) const;
    // On: the threshold from its meter.Spin* setting (80000 when no number); off: 0.
    void SetDetection(Detection detection, bool on);

    ScanMode Scan() const { return scan_; }
    // Triple scan sets the tap quantity to 0, multi-scan from 0 to 5 (delay code 0
    // with either); refused while locked.
    bool SetScanMode(ScanMode scan);
    bool SetTapQuantity(int quantity);
    bool Advanced() const { return advanced_; }
    void SetAdvanced(bool advanced) { advanced_ = advanced; }

    const std::vector<PatternEntry>& Entries() const { return entries_; }
    int EntryCount() const { return static_cast<int>(entries_.size()); }
    bool HoldsObject(qint64 objectId) const;

    // Adds an entry for every checked combination the pattern does not hold yet,
    // after the current row (creating missing base profiles at once). Returns
    // the row of the last entry added, -1 when nothing was added.
    int AddProfiles(const ChosenObject& object, const ProfileChoice& choice, int currentRow);
    bool RemoveEntry(int row);
    // Swaps the entry with its neighbour (step -1 up, +1 down); returns its new row.
    int MoveEntry(int row, int step);
    // Cut to the editor ranges.
    void SetEntryTapTimeMs(int row, int milliseconds);
    void SetEntryIntervalSeconds(int row, double seconds);

    // Checks and writes the pattern and its entries in one transaction; on
    // success the composer is in mode Edit with the stored state.
    SaveProblem Save();
    // Reads the pattern row again (after its groups changed elsewhere).
    void Reload();

signals:
    void changed();

private:
    void startNew();
    bool copyFrom(qint64 sourceId);
    bool holdsProfile(qint64 profile) const;
    PatternEntry* entryAt(int row);
    void renumber();

    ComposerMode mode_ = ComposerMode::New;
    ScanMode scan_ = ScanMode::Multiscan;
    bool advanced_ = false;
    bool stored_ = false;
    EntryRanges ranges_;
    PatternRow pattern_;
    std::vector<PatternEntry> entries_;
    PatternRow baseline_;
    std::vector<PatternEntry> baselineEntries_;
};

}  // namespace palvex
