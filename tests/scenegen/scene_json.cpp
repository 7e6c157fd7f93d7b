#include "scene_json.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <system_error>

#include "scene_draws.h"

namespace solimbra::scenegen {
namespace {

// The shortest decimal of the float; if, read as a double and rounded to float as the reader does,
// it would land on a neighbouring float (a decimal close to the midpoint of two floats), the
// shortest decimal of the float's exact double value instead, which reads back exactly.
std::string numberText(float value) {
    char buffer[64];
    const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, value);
    double read = 0.0;
    std::from_chars(buffer, shortest.ptr, read);
    if (static_cast<float>(read) == value) return std::string(buffer, shortest.ptr);
    const auto exact = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value));
    return std::string(buffer, exact.ptr);
}

// The texts are built by appending: g++ 12 warns falsely (-Wrestrict) about chains of
// std::string additions that begin with a literal.
std::string vectorText(const Vec3f& v) {
    std::string text = "[";
    text.append(numberText(v.x)).append(", ").append(numberText(v.y)).append(", ");
    return text.append(numberText(v.z)).append("]");
}

std::string operandText(const cli::SceneOperand& operand) {
    const Placement& p = operand.placement;
    std::string text = R"({"kind": ")";
    text.append(operand.kind == PrimitiveKind::Box ? "box" : "cylinder");
    text.append(R"(", "pos": )").append(vectorText(p.position));
    text.append(R"(, "rot": )").append(vectorText(p.rotation));
    return text.append(R"(, "scale": )").append(vectorText(p.scale)).append("}");
}

bool sameVector(const Vec3f& a, const Vec3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool isDefaultOperand(const cli::SceneOperand& operand) {
    const cli::SceneOperand defaults;
    return operand.kind == defaults.kind &&
           sameVector(operand.placement.position, defaults.placement.position) &&
           sameVector(operand.placement.rotation, defaults.placement.rotation) &&
           sameVector(operand.placement.scale, defaults.placement.scale);
}

// A clean-up step reads no object B, but the tool still refuses one placed beyond single
// precision, so a B that a scene gave it is written too.
std::string stepText(const cli::SceneStep& step) {
    std::string text = R"({"op": ")";
    text.append(cli::operationName(step.operation)).append(R"(", "optimize": )");
    text.append(step.optimize ? "true" : "false");
    if (isBoolean(step.operation) || !isDefaultOperand(step.b)) {
        text.append(R"(, "b": )").append(operandText(step.b));
    }
    return text.append("}");
}

}  // namespace

std::string sceneJson(const cli::Scene& scene, std::string_view name) {
    std::string text = "{";
    if (!name.empty()) {
        text.append(R"("name": )").append(nlohmann::json(std::string(name)).dump()).append(",\n ");
    }
    text.append(R"("a": )").append(operandText(scene.a)).append(",\n");
    text.append(R"( "sceneYaw": )").append(numberText(scene.sceneYaw));
    text.append(R"(, "scenePitch": )").append(numberText(scene.scenePitch)).append(",\n");
    text.append(R"( "steps": [)");
    for (std::size_t i = 0; i < scene.steps.size(); ++i) {
        text.append(i == 0 ? "\n  " : ",\n  ").append(stepText(scene.steps[i]));
    }
    return text.append("]}\n");
}

cli::Scene scenePrefix(const cli::Scene& scene, std::size_t count) {
    cli::Scene prefix = scene;
    if (count < 1) count = 1;
    if (count < prefix.steps.size()) prefix.steps.resize(count);
    return prefix;
}

}  // namespace solimbra::scenegen
