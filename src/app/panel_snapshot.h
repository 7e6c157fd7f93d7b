#pragma once
// The panel as one frame sees it: every control the frame and the commands poll, read once at the
// frame's start, so that all of the frame works from the same state of the panel.

#include <optional>

#include "compute/computation.h"
#include "render/placement.h"

namespace solimbra {

struct PanelSnapshot {
    bool culling = false;    // "Selektivno odbacivanje"
    bool wireframe = false;  // "Žičani okvir"
    bool hideA = false;      // "Sakrij" of object A
    bool boxA = false;       // "Kvadar" / "Valjak" of object A
    bool cylinderA = false;
    bool hideB = false;
    bool boxB = false;
    bool cylinderB = false;
    bool hideResult = false;
    std::optional<Operation> operation;  // the selected radio of the "CSG" group
    bool optimize = false;               // "Optimizacija"
    bool computePushed = false;          // "Izračunaj" held down
    bool setAsAPushed = false;           // "Postavi kao A" held down
    Placement placementA;                // the eighteen numeric fields
    Placement placementB;
};

// Reads every control of the panel (button states with BM_GETSTATE, the fields' stored values).
PanelSnapshot readPanel();

}  // namespace solimbra
