#pragma once

#include <vector>

#include "parameter_graph_model.h"

// The choice of the "Measuring graph" dialog: which parameters get a window and
// whether the bottom axis shows real time, kept in the settings.
namespace palvex {

struct GraphChoice {
    bool decrement = false;
    bool frequency = false;
    bool stiffness = false;
    bool relaxation = false;
    bool creep = false;
    bool realTime = false;

    bool AnyParameter() const { return decrement || frequency || stiffness || relaxation || creep; }
    // The ticked parameters in the order their windows open.
    std::vector<GraphParameter> Parameters() const;
};

// Each box is ticked when its setting is "1".
GraphChoice ReadGraphChoice();
// Each box written back as "1" or "0".
void WriteGraphChoice(const GraphChoice& choice);

}  // namespace palvex
