#pragma once
// The work on screen as Undo and Redo see it: object A (its solid, and with it the chain that made
// it, and its placement), object B, the result, the placement fields of both operands and their
// primitive choices.

#include <optional>
#include <vector>

#include "app_globals.h"
#include "panel_snapshot.h"

namespace solimbra {

// Which of an operand's "Kvadar" and "Valjak" is selected (neither at start).
struct KindChoice {
    bool box = false;
    bool cylinder = false;
};

struct WorkState {
    SceneObject a;
    SceneObject b;
    std::optional<SceneObject> result;
    Placement fieldsA;  // the values of object A's position, rotation and scale fields
    Placement fieldsB;
    PrimitiveKind primitiveOfA = PrimitiveKind::Box;
    PrimitiveKind primitiveOfB = PrimitiveKind::Box;
    KindChoice choiceA;
    KindChoice choiceB;
};

// The work as it stands, with the fields and primitive choices as `now` read them.
WorkState captureWork(const PanelSnapshot& now);

// Puts the work back as `state` holds it: the objects, the fields (their texts too) and the
// primitive choices, so that the next frame places and draws it as it was.
void restoreWork(const WorkState& state);

// The memory the states keep alive together: their solids, each counted once.
std::size_t workFootprint(const std::vector<const WorkState*>& states);

// Selects an operand's "Kvadar" or "Valjak" (or neither).
void showKindChoice(HWND boxRadio, HWND cylinderRadio, KindChoice choice);

}  // namespace solimbra
