#pragma once
// A numeric field: a right-aligned label, an edit box and an up-down control, bound to one float.
//
// The user changes the value by typing a number and pressing Enter, or with the arrows, which add
// or subtract `step` from the stored value. The edit's text is only a display: the field rewrites
// it with formatValue after every change, so it always shows what is stored. The frame reads
// `value` alone.

#include <windows.h>
#include <commctrl.h>

namespace solimbra {

struct NumericField {
    HWND updown = nullptr;  // the up-down control
    HWND edit = nullptr;    // the edit box, the up-down's buddy
    float value = 0.0f;     // the stored value
    float step = 1.0f;      // added or subtracted per arrow click
};

// Creates the label, edit and up-down at (x, y) of `parent` (label 20 x 18, edit 50 x 18 at x + 21,
// up-down 50 x 16 at (x + 71, y + 1)); the value starts at 0 and the edit empty. The field lives
// until the process ends.
NumericField* createNumericField(HWND parent, const char* label, int x, int y);

// Stores `value` and shows it in the edit.
void setNumericFieldValue(NumericField& field, float value);

// The up-down's UDN_DELTAPOS notification, passed on by the panel: one `step` up for a positive
// delta, one down for a negative one, however far the control accelerated.
void stepNumericField(const NMUPDOWN& notification);

}  // namespace solimbra
