/*
 * Gives the shared globals their single definitions and starting values: handles and objects begin
 * null, both operands are recorded as boxes, the scene is unrotated.
 */
#include "app_globals.h"

namespace solimbra {

HINSTANCE appInstance = nullptr;
HWND mainWindow = nullptr;
HWND optionsWindow = nullptr;

double sceneYaw = 0.0;
double scenePitch = 0.0;

PanelControls panel;
PlacementFields fieldsA;
PlacementFields fieldsB;

std::unique_ptr<SceneObject> objectA;
std::unique_ptr<SceneObject> objectB;
std::unique_ptr<SceneObject> resultObject;
PrimitiveKind primitiveOfA = PrimitiveKind::Box;
PrimitiveKind primitiveOfB = PrimitiveKind::Box;

}  // namespace solimbra
