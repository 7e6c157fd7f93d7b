#pragma once
// An operand's nine numeric fields (position, rotation and scale, X, Y, Z each) as one placement.

#include "app_globals.h"

namespace solimbra {

// The values the fields hold.
Placement fieldPlacement(const PlacementFields& fields);

// Stores the placement in the fields and shows it in their edits.
void showPlacement(const PlacementFields& fields, const Placement& placement);

}  // namespace solimbra
