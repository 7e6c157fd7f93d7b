/*
 * Polls the panel's controls one after another and gathers the answers in a plain value, which
 * later changes to the controls do not alter. Check boxes and radio buttons are read by their
 * checked state, the two command buttons by their pushed state, and the placements from the
 * numbers stored in the fields, not from the text in their edits.
 */
#include "panel_snapshot.h"

#include "app_globals.h"
#include "placement_fields.h"
#include "win32_controls.h"

namespace solimbra {

namespace {

// The operation of the selected radio button, tested in the panel's order.
std::optional<Operation> selectedOperation() {
    // The first checked radio wins; with none checked the result is empty.
    if (isChecked(panel.differenceRadio)) return Operation::Difference;
    if (isChecked(panel.unionRadio)) return Operation::Union;
    if (isChecked(panel.intersectionRadio)) return Operation::Intersection;
    if (isChecked(panel.discontinuityRadio)) return Operation::Discontinuity;
    if (isChecked(panel.mergeRadio)) return Operation::Merging;
    return std::nullopt;
}

}  // namespace

PanelSnapshot readPanel() {
    PanelSnapshot now;
    now.culling = isChecked(panel.cullingCheck);
    now.wireframe = isChecked(panel.wireframeRadio);
    now.hideA = isChecked(panel.hideACheck);
    now.boxA = isChecked(panel.boxARadio);
    now.cylinderA = isChecked(panel.cylinderARadio);
    now.hideB = isChecked(panel.hideBCheck);
    now.boxB = isChecked(panel.boxBRadio);
    now.cylinderB = isChecked(panel.cylinderBRadio);
    now.hideResult = isChecked(panel.hideResultCheck);
    now.operation = selectedOperation();
    now.optimize = isChecked(panel.optimizeCheck);
    // A held button reads as pushed in every snapshot taken meanwhile, so one snapshot cannot tell
    // a new press from a continuing one.
    now.computePushed = isPushed(panel.computeButton);
    now.setAsAPushed = isPushed(panel.setAsAButton);
    now.placementA = fieldPlacement(fieldsA);
    now.placementB = fieldPlacement(fieldsB);
    return now;
}

}  // namespace solimbra
