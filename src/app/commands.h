#pragma once
// The compute and result commands, run by the frame after the camera is placed.
//
// "Izračunaj" computes the operation chosen in the "CSG" group from object A and object B and
// shows the result; "Postavi kao A" makes the shown result the new object A, so that operations
// chain. Both poll their push buttons: one press computes once, however many frames run while the
// button is held.

namespace solimbra {

// "Postavi kao A": while the button is held and there is a result, the result becomes object A.
void setResultAsA();

// "Izračunaj": on the frame in which the button is first seen pushed, computes and replaces the
// result object. Shows the wait cursor while it computes.
void computeResult();

// Places the result at the origin under the scene rotation and draws it, unless it is hidden.
void drawResult();

}  // namespace solimbra
