#include "graph_choice.h"

#include "settings.h"

namespace palvex {
namespace {

bool ticked(const QString& key) {
    return ReadSetting(key) == QLatin1String("1");
}

void write(const QString& key, bool value) {
    WriteSetting(key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace

std::vector<GraphParameter> GraphChoice::Parameters() const {
    std::vector<GraphParameter> parameters;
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
    choice.decrement = ticked(QStringLiteral("uitweaks.CheckDecrGraph"));
    choice.frequency = ticked(QStringLiteral("uitweaks.CheckFreqGraph"));
    choice.stiffness = ticked(QStringLiteral("uitweaks.CheckStifGraph"));
    choice.creep = ticked(QStringLiteral("uitweaks.CheckCreepGraph"));
    choice.relaxation = ticked(QStringLiteral("uitweaks.CheckRelaxGraph"));
    choice.realTime = ticked(QStringLiteral("uitweaks.GraphsRealTimeScale"));
    return choice;
}

void WriteGraphChoice(const GraphChoice& choice) {
    write(QStringLiteral("uitweaks.CheckDecrGraph"), choice.decrement);
    write(QStringLiteral("uitweaks.CheckFreqGraph"), choice.frequency);
    write(QStringLiteral("uitweaks.CheckStifGraph"), choice.stiffness);
    write(QStringLiteral("uitweaks.CheckCreepGraph"), choice.creep);
    write(QStringLiteral("uitweaks.CheckRelaxGraph"), choice.relaxation);
    write(QStringLiteral("uitweaks.GraphsRealTimeScale"), choice.realTime);
}

}  // namespace palvex
