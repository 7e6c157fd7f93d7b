#include "render/scene_object.h"

#include <cstring>

namespace solimbra {

void initSceneObject(SceneObject& object) {
    object = SceneObject{};
    object.material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    object.material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
}

void buildOperandWorld(SceneObject& object, float yaw, float pitch, float roll) {
    object.world = operandWorld(object.placement, yaw, pitch, roll);
    // The frames turn the scene by yaw and pitch alone (roll 0), as a step records it.
    object.placedWith = {object.placement, {yaw, pitch}};
}

void buildResultWorld(SceneObject& object) {
    // The result stands at the origin and holds the scene's yaw and pitch in its rotation: its
    // matrix is that of an operand with only its scale, turned by those angles.
    Placement scaledOnly;
    scaledOnly.scale = object.placement.scale;
    object.placedWith = {scaledOnly, {object.placement.rotation.x, object.placement.rotation.y}};
    object.world = {
        resultWorldMatrix(object.placement),
        operandWorld(scaledOnly, object.placedWith.angles.yaw, object.placedWith.angles.pitch, 0.0f)
            .exact};
}

D3DMATRIX toD3DMatrix(const Matrix4f& matrix) {
    static_assert(sizeof(D3DMATRIX) == sizeof(matrix.m), "both are 4 x 4 floats");
    D3DMATRIX result;
    std::memcpy(&result, matrix.m, sizeof(result));
    return result;
}

}  // namespace solimbra
