/*
 * Copies the work on screen into a value, puts such a value back, and measures what a set of them
 * keeps alive. Solids are held by shared pointer, so a captured state refers to the same solids as
 * the screen instead of duplicating them.
 */
#include "work_state.h"

#include <set>

#include "placement_fields.h"

namespace solimbra {

WorkState captureWork(const PanelSnapshot& now) {
    WorkState state;
    state.a = *objectA;
    state.b = *objectB;
    if (resultObject) state.result = *resultObject;
    state.fieldsA = now.placementA;
    state.fieldsB = now.placementB;
    state.primitiveOfA = primitiveOfA;
    state.primitiveOfB = primitiveOfB;
    state.choiceA = {now.boxA, now.cylinderA};
    state.choiceB = {now.boxB, now.cylinderB};
    return state;
}

void restoreWork(const WorkState& state) {
    *objectA = state.a;
    *objectB = state.b;
    if (state.result) {
        // A new object is made from the copy, so the state itself stays unchanged.
        resultObject = std::make_unique<SceneObject>(*state.result);
    } else {
        resultObject.reset();
    }
    showPlacement(fieldsA, state.fieldsA);
    showPlacement(fieldsB, state.fieldsB);
    primitiveOfA = state.primitiveOfA;
    primitiveOfB = state.primitiveOfB;
    showKindChoice(panel.boxARadio, panel.cylinderARadio, state.choiceA);
    showKindChoice(panel.boxBRadio, panel.cylinderBRadio, state.choiceB);
}

std::size_t workFootprint(const std::vector<const WorkState*>& states) {
    // Two states sharing a solid of 5 MB count 5, not 10, because the set keeps each pointer once.
    std::set<const Solid*> solids;
    for (const WorkState* state : states) {
        solids.insert(state->a.solid.get());
        solids.insert(state->b.solid.get());
        if (state->result) solids.insert(state->result->solid.get());
    }
    std::size_t bytes = 0;
    // An object without a solid leaves a null entry, which adds nothing.
    for (const Solid* solid : solids) bytes += solid ? solid->bytes : 0;
    return bytes;
}

// BM_SETCHECK changes only the button it is sent to, so both are set each time.
void showKindChoice(HWND boxRadio, HWND cylinderRadio, KindChoice choice) {
    SendMessageA(boxRadio, BM_SETCHECK, choice.box ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageA(cylinderRadio, BM_SETCHECK, choice.cylinder ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace solimbra
