#pragma once
// The program's state, in one place. Everything lives from start-up to the end of the process and
// is used on the one UI thread only.

#include <windows.h>

#include <memory>

#include "numeric_field.h"
#include "render/primitive_tables.h"
#include "render/scene_object.h"

namespace solimbra {

// --- Windows ---------------------------------------------------------------------------------
extern HINSTANCE appInstance;  // the module, for resources and window classes
extern HWND mainWindow;        // the 3-D view; owns the Options window
extern HWND optionsWindow;     // "Opcije", the panel with every control

// --- Scene rotation, set by dragging in the view (degrees) ----------------------------------
extern double sceneYaw;
extern double scenePitch;

// --- Panel controls that the frame and the commands poll ------------------------------------
struct PanelControls {
    HWND cullingCheck = nullptr;
    HWND wireframeRadio = nullptr;
    HWND filledRadio = nullptr;
    HWND hideACheck = nullptr;
    HWND boxARadio = nullptr;
    HWND cylinderARadio = nullptr;
    HWND hideBCheck = nullptr;
    HWND boxBRadio = nullptr;
    HWND cylinderBRadio = nullptr;
    HWND hideResultCheck = nullptr;
    HWND differenceRadio = nullptr;
    HWND unionRadio = nullptr;
    HWND intersectionRadio = nullptr;
    HWND discontinuityRadio = nullptr;
    HWND mergeRadio = nullptr;
    HWND optimizeCheck = nullptr;
    HWND computeButton = nullptr;
    HWND setAsAButton = nullptr;
};
extern PanelControls panel;

// Position, rotation and scale fields of one operand, X, Y, Z each.
struct PlacementFields {
    NumericField* position[3] = {};
    NumericField* rotation[3] = {};
    NumericField* scale[3] = {};
};
extern PlacementFields fieldsA;
extern PlacementFields fieldsB;

// --- Scene -----------------------------------------------------------------------------------
extern std::unique_ptr<SceneObject> objectA;
extern std::unique_ptr<SceneObject> objectB;
extern std::unique_ptr<SceneObject> resultObject;  // null until the first computation
// Which shared primitive each operand was last given, so that its mesh is replaced only when the
// panel's choice differs.
extern PrimitiveKind primitiveOfA;
extern PrimitiveKind primitiveOfB;

}  // namespace solimbra
