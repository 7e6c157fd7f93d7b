#include "numeric_field.h"

#include <string>

#include "numeric_text.h"
#include "text/format_value.h"

namespace solimbra {

namespace {

// Property under which the edit and the up-down find their field.
constexpr char kFieldProperty[] = "ptr";

// Up-down range; its own position is never read, the field's value is not limited by it.
constexpr int kUpDownUpper = 10000;
constexpr int kUpDownLower = 0;

// The system EDIT procedure that every field's edit passes its messages on to.
WNDPROC baseEditProc = nullptr;

NumericField* fieldOf(HWND window) {
    return static_cast<NumericField*>(GetPropA(window, kFieldProperty));
}

void showValue(const NumericField& field) {
    SetWindowTextA(field.edit, formatValue(field.value).c_str());
}

// The whole text of the edit, however long.
std::string editText(HWND edit) {
    const int length = GetWindowTextLengthA(edit);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(edit, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

// Enter: give up the keyboard focus, commit the typed text and show the value stored.
void commitTypedText(HWND edit) {
    if ((GetWindowLongA(edit, GWL_STYLE) & ES_MULTILINE) == 0) SetFocus(nullptr);
    NumericField* field = fieldOf(edit);
    if (field == nullptr) return;
    if (const std::optional<float> typed = parseFieldText(editText(edit))) field->value = *typed;
    showValue(*field);
}

LRESULT CALLBACK numericEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_KEYUP) return CallWindowProcA(baseEditProc, hwnd, message, wParam, lParam);
    if (wParam == VK_RETURN) commitTypedText(hwnd);
    return 0;
}

}  // namespace

NumericField* createNumericField(HWND parent, const char* label, int x, int y) {
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
    auto* field = new NumericField;  // lives until the process ends
    CreateWindowExA(0, "STATIC", label, WS_CHILD | WS_VISIBLE | SS_RIGHT, x, y, 20, 18, parent,
                    nullptr, instance, nullptr);
    // The edit scrolls its text sideways, so that a number longer than the box can be typed whole.
    field->edit =
        CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                        x + 21, y, 50, 18, parent, nullptr, instance, nullptr);
    baseEditProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(field->edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&numericEditProc)));
    field->updown =
        CreateUpDownControl(WS_CHILD | WS_VISIBLE | UDS_HOTTRACK, x + 71, y + 1, 50, 16, parent, 0,
                            instance, field->edit, kUpDownUpper, kUpDownLower, 0);
    SetPropA(field->updown, kFieldProperty, field);
    SetPropA(field->edit, kFieldProperty, field);
    field->value = 0.0f;
    field->step = 1.0f;
    return field;
}

void setNumericFieldValue(NumericField& field, float value) {
    field.value = value;
    showValue(field);
}

void stepNumericField(const NMUPDOWN& notification) {
    NumericField* field = fieldOf(notification.hdr.hwndFrom);
    if (field == nullptr || notification.iDelta == 0) return;
    field->value =
        notification.iDelta > 0 ? field->value + field->step : field->value - field->step;
    showValue(*field);
}

}  // namespace solimbra
