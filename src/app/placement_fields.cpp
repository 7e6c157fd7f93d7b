/*
 * Copies between an operand's numeric fields and a Placement, three fields at a time, with index
 * 0, 1 and 2 standing for x, y and z in both directions.
 */
#include "placement_fields.h"

namespace solimbra {

namespace {

// The parameter is a reference to an array of exactly three pointers, so another length does not
// compile; the fields must exist before the call.
Vec3f values(NumericField* const (&fields)[3]) {
    return {fields[0]->value, fields[1]->value, fields[2]->value};
}

void show(NumericField* const (&fields)[3], const Vec3f& v) {
    setNumericFieldValue(*fields[0], v.x);
    setNumericFieldValue(*fields[1], v.y);
    setNumericFieldValue(*fields[2], v.z);
}

}  // namespace

Placement fieldPlacement(const PlacementFields& fields) {
    Placement placement;
    placement.position = values(fields.position);
    placement.rotation = values(fields.rotation);
    placement.scale = values(fields.scale);
    return placement;
}

void showPlacement(const PlacementFields& fields, const Placement& placement) {
    show(fields.position, placement.position);
    show(fields.rotation, placement.rotation);
    show(fields.scale, placement.scale);
}

}  // namespace solimbra
