/*
 * Keeps the boxes of the graph dialog in the settings as "1" or "0" and turns the ticked
 * parameters into the list of windows to open. Reading and writing use the same six keys, so
 * writing a choice and reading it back returns the same choice.
 */
#include "graph_choice.h"

#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

bool ticked(const QString& key) {
    // Only the exact text "1" counts as ticked; a missing or empty setting, or any other text,
    // reads as unticked.
    return ReadSetting(key) == QLatin1String("1");
}

void write(const QString& key, bool value) {
    WriteSetting(key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace

std::vector<GraphParameter> GraphChoice::Parameters() const {
    std::vector<GraphParameter> parameters;
    // Walking the fixed window order rather than the fields makes the result always come out as
    // Frequency, Stiffness, Decrement, Relaxation, Creep, leaving out unticked ones.
    for (const GraphParameter kind : ParameterWindowOrder()) {
        const bool wanted = (kind == GraphParameter::Decrement && decrement) ||
                            (kind == GraphParameter::Frequency && frequency) ||
                            (kind == GraphParameter::Stiffness && stiffness) ||
                            (kind == GraphParameter::Relaxation && relaxation) ||
                            (kind == GraphParameter::Creep && creep);
        if (wanted) {
            parameters.push_back(kind);
        }
    }
    return parameters;
}

GraphChoice ReadGraphChoice() {
    GraphChoice choice;
    choice.decrement = ticked(keys::uitweaks::CheckDecrGraph);
    choice.frequency = ticked(keys::uitweaks::CheckFreqGraph);
    choice.stiffness = ticked(keys::uitweaks::CheckStifGraph);
    choice.creep = ticked(keys::uitweaks::CheckCreepGraph);
    choice.relaxation = ticked(keys::uitweaks::CheckRelaxGraph);
    choice.realTime = ticked(keys::uitweaks::GraphsRealTimeScale);
    return choice;
}

void WriteGraphChoice(const GraphChoice& choice) {
    // All six keys are written every time, with unticked boxes stored as "0".
    write(keys::uitweaks::CheckDecrGraph, choice.decrement);
    write(keys::uitweaks::CheckFreqGraph, choice.frequency);
    write(keys::uitweaks::CheckStifGraph, choice.stiffness);
    write(keys::uitweaks::CheckCreepGraph, choice.creep);
    write(keys::uitweaks::CheckRelaxGraph, choice.relaxation);
    write(keys::uitweaks::GraphsRealTimeScale, choice.realTime);
}

}  // namespace palvex
