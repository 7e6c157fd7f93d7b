#include "cli/scene_writer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace solimbra::cli {
namespace {

// A float as the shortest decimal that the reader, which takes numbers as doubles and rounds them
// to float, turns back into the same float. The shortest decimal of the float nearly always does;
// where rounding twice would miss it, the shortest decimal of the float widened to double does
// (the widened value is exact, so the reader's double is the float itself). A negative zero is
// written "-0.0": JSON readers take "-0" for the integer 0 and lose its sign.
std::string number(float value) {
    if (value == 0.0f && std::signbit(value)) return "-0.0";
    char buffer[32];
    const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, shortest.ptr);
    if (static_cast<float>(std::strtod(text.c_str(), nullptr)) == value) return text;
    const auto exact = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value));
    return std::string(buffer, exact.ptr);
}

// The pieces are appended one by one (GCC 12 warns falsely about chains of string additions).
void appendVector(std::string& text, const Vec3f& v) {
    text += '[';
    text += number(v.x);
    text += ", ";
    text += number(v.y);
    text += ", ";
    text += number(v.z);
    text += ']';
}

void appendPlacement(std::string& text, const Placement& p) {
    text += "\"pos\": ";
    appendVector(text, p.position);
    text += ", \"rot\": ";
    appendVector(text, p.rotation);
    text += ", \"scale\": ";
    appendVector(text, p.scale);
}

void appendAngles(std::string& text, const SceneAngles& a) {
    text += "\"sceneYaw\": ";
    text += number(a.yaw);
    text += ", \"scenePitch\": ";
    text += number(a.pitch);
}

void appendOperand(std::string& text, const SceneOperand& operand) {
    text += "{\"kind\": \"";
    text += operand.kind == PrimitiveKind::Box ? "box" : "cylinder";
    text += "\", ";
    appendPlacement(text, operand.placement);
}

}  // namespace

std::string sceneText(const Scene& scene) {
    std::string text = "{\"a\": ";
    appendOperand(text, scene.a);
    text += "},\n ";
    appendAngles(text, {scene.sceneYaw, scene.scenePitch});
    text += ",\n \"steps\": [";
    Placement placedA = scene.a.placement;
    SceneAngles turned{scene.sceneYaw, scene.scenePitch};
    for (std::size_t i = 0; i < scene.steps.size(); ++i) {
        const SceneStep& step = scene.steps[i];
        text += i == 0 ? "\n  {" : ",\n  {";
        if (!samePlacement(step.a, placedA)) {
            text += "\"a\": {";
            appendPlacement(text, step.a);
            text += "}, ";
        }
        if (!sameAngles(step.angles, turned)) {
            appendAngles(text, step.angles);
            text += ", ";
        }
        text += "\"b\": ";
        appendOperand(text, step.b);
        if (!sameAngles(step.bAngles, step.angles)) {
            text += ", ";
            appendAngles(text, step.bAngles);
        }
        text += "}, \"op\": \"";
        text += operationName(step.operation);
        text += "\", \"optimize\": ";
        text += step.optimize ? "true}" : "false}";
        placedA = step.a;
        turned = step.angles;
    }
    text += "]}\n";
    return text;
}

}  // namespace solimbra::cli
