#include "control_panel.h"

#include <commctrl.h>

#include "app_globals.h"
#include "croatian_texts.h"
#include "main_window.h"
#include "numeric_field.h"

namespace solimbra {

namespace {

// Class of the Options window and of the two radio panels.
constexpr char kPanelClass[] = "a";
constexpr int kOptionsWidth = 300;
constexpr int kOptionsHeight = 720;

LRESULT CALLBACK panelWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:  // the Options window's close box or Alt+F4: the whole program closes
            closeProgram(mainWindow);
            return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(hwnd, &paint);
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->code == UDN_DELTAPOS)
                stepNumericField(*reinterpret_cast<const NMUPDOWN*>(lParam));
            return 0;
        }
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

void registerPanelClass(HINSTANCE instance) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &panelWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_MENUBAR);
    windowClass.lpszClassName = kPanelClass;
    RegisterClassExA(&windowClass);  // fails harmlessly when the class exists already
}

HWND createControl(HWND parent, const char* text, DWORD style, int x, int y, int width,
                   int height) {
    return CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                           parent, nullptr, appInstance, nullptr);
}

HWND checkBox(HWND parent, const char* text, int x, int y, int width) {
    return createControl(parent, text, BS_AUTOCHECKBOX, x, y, width, 20);
}

HWND radio(HWND parent, const char* text, int x, int y, int width) {
    return createControl(parent, text, BS_AUTORADIOBUTTON, x, y, width, 20);
}

HWND groupBox(HWND parent, const char* text, int x, int y, int width, int height) {
    return createControl(parent, text, BS_GROUPBOX, x, y, width, height);
}

// A separator line with a title: a group box 10 pixels high across the panel.
void separator(HWND parent, const char* text, int y) { groupBox(parent, text, 10, y, 260, 10); }

// A borderless child that holds one object's "Kvadar"/"Valjak" pair, so that the pair is a radio
// group of its own.
HWND createRadioPanel(HWND parent, int y) {
    registerPanelClass(appInstance);
    return CreateWindowExA(0, kPanelClass, "", WS_CHILD | WS_VISIBLE, 120, y, 150, 20, parent,
                           nullptr, appInstance, nullptr);
}

// Three numeric fields X, Y, Z in a row at y, set to the given values.
void fieldRow(HWND parent, int y, NumericField* (&fields)[3], float x, float yValue, float z) {
    const char* labels[3] = {texts::kAxisX, texts::kAxisY, texts::kAxisZ};
    const int columns[3] = {10, 100, 190};
    const float values[3] = {x, yValue, z};
    for (int i = 0; i < 3; ++i) {
        fields[i] = createNumericField(parent, labels[i], columns[i], y);
        setNumericFieldValue(*fields[i], values[i]);
    }
}

// One operand's section: hide box, primitive pair, position, rotation and scale rows.
void operandSection(HWND options, int top, const char* title, HWND& hideCheck, HWND& boxRadio,
                    HWND& cylinderRadio, int cylinderWidth, PlacementFields& fields,
                    const float (&position)[3], const float (&scale)[3]) {
    separator(options, title, top);
    hideCheck = checkBox(options, texts::kHide, 10, top + 20, 100);
    HWND radios = createRadioPanel(options, top + 20);
    boxRadio = radio(radios, texts::kBox, 0, 0, 70);
    cylinderRadio = radio(radios, texts::kCylinder, 70, 0, cylinderWidth);
    separator(options, texts::kPosition, top + 40);
    fieldRow(options, top + 60, fields.position, position[0], position[1], position[2]);
    separator(options, texts::kRotation, top + 80);
    fieldRow(options, top + 100, fields.rotation, 0.0f, 0.0f, 0.0f);
    separator(options, texts::kScale, top + 120);
    fieldRow(options, top + 140, fields.scale, scale[0], scale[1], scale[2]);
}

}  // namespace

HWND createOptionsWindow(HINSTANCE instance, HWND owner) {
    registerPanelClass(instance);
    // Both coordinates CW_USEDEFAULT: a y other than CW_USEDEFAULT would be taken as the show
    // command. Start-up moves the window to the screen's corner.
    return CreateWindowExA(0, kPanelClass, texts::kOptionsTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                           CW_USEDEFAULT, CW_USEDEFAULT, kOptionsWidth, kOptionsHeight, owner,
                           nullptr, instance, nullptr);
}

void createPanelControls(HWND options) {
    // Drawing options.
    panel.cullingCheck = checkBox(options, texts::kCulling, 20, 10, 170);
    HWND drawing = groupBox(options, texts::kDrawingMode, 10, 30, 260, 70);
    panel.wireframeRadio = radio(drawing, texts::kWireframe, 20, 20, 100);
    panel.filledRadio = radio(drawing, texts::kFilled, 20, 40, 140);
    SendMessageA(panel.filledRadio, BM_SETCHECK, BST_CHECKED, 0);

    // Object A: a flat slab 100 x 10 x 100 at the origin; object B: a 20 x 100 x 20 post at
    // (20, 20, 20), which the default difference cuts out of the slab as a square hole.
    operandSection(options, 100, texts::kObjectA, panel.hideACheck, panel.boxARadio,
                   panel.cylinderARadio, 120, fieldsA, {0.0f, 0.0f, 0.0f}, {100.0f, 10.0f, 100.0f});
    operandSection(options, 280, texts::kObjectB, panel.hideBCheck, panel.boxBRadio,
                   panel.cylinderBRadio, 140, fieldsB, {20.0f, 20.0f, 20.0f},
                   {20.0f, 100.0f, 20.0f});

    // Result and the CSG commands.
    separator(options, texts::kResult, 460);
    panel.hideResultCheck = checkBox(options, texts::kHide, 10, 480, 100);
    HWND csg = groupBox(options, texts::kCsg, 10, 510, 260, 170);
    panel.differenceRadio = radio(csg, texts::kDifference, 10, 20, 100);
    SendMessageA(panel.differenceRadio, BM_SETCHECK, BST_CHECKED, 0);
    panel.unionRadio = radio(csg, texts::kUnion, 10, 40, 100);
    panel.intersectionRadio = radio(csg, texts::kIntersection, 10, 60, 100);
    panel.discontinuityRadio = radio(csg, texts::kDiscontinuity, 10, 80, 245);
    panel.mergeRadio = radio(csg, texts::kMerging, 10, 100, 150);
    panel.optimizeCheck = checkBox(csg, texts::kOptimize, 10, 120, 100);
    panel.computeButton = createControl(csg, texts::kCompute, BS_PUSHBUTTON, 10, 140, 100, 20);
    panel.setAsAButton = createControl(csg, texts::kSetAsA, BS_PUSHBUTTON, 140, 140, 100, 20);
}

}  // namespace solimbra
