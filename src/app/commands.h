#pragma once
// The compute and result commands, run by the frame after the camera is placed.
//
// "Izračunaj" computes the operation chosen in the "CSG" group from object A and object B and
// shows the result; "Postavi kao A" makes the shown result the new object A, so that operations
// chain. Both read their push buttons from the frame's panel snapshot: one press computes once,
// however many frames run while the button is held. Each records the state it changes, so that
// Undo can bring it back (edit_history.h).

#include "panel_snapshot.h"

namespace solimbra {

// "Postavi kao A": while the button is held and there is a result, the result becomes object A.
void setResultAsA(const PanelSnapshot& now);

// "Izračunaj": on the frame in which the button is first seen pushed, computes and replaces the
// result object. Shows the wait cursor while it computes. The result's solid carries the chain that
// made it: object A's chain and this step.
void computeResult(const PanelSnapshot& now);

// Places the result at the origin under the scene rotation and draws it, unless it is hidden.
void drawResult(const PanelSnapshot& now);

}  // namespace solimbra
