#include "cli/scene_parser.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace solimbra::cli {
namespace {

using Json = nlohmann::json;

const char* const kOperationChoices =
    R"(expected one of "difference", "union", "intersection", "discontinuity", "merge")";

[[noreturn]] void fail(const std::string& place, const std::string& message) {
    throw SceneError(place + ": " + message);
}

std::string member(const std::string& place, const char* key) {
    return place.empty() ? std::string(key) : place + "." + key;
}

std::string element(const std::string& place, std::size_t i) {
    return place + "[" + std::to_string(i) + "]";
}

// A value for messages: scalars as written (long strings cut short), arrays and objects by kind
// only, since printing them would walk a document of any depth.
std::string shown(const Json& value) {
    constexpr std::size_t kShownLength = 40;
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > kShownLength) text = text.substr(0, kShownLength) + "...";
    return text;
}

// A number as the panel keeps it: reduced to float, which must stay finite.
float readFloat(const Json& value, const std::string& place) {
    if (!value.is_number()) fail(place, "expected a number, got " + shown(value));
    const float result = static_cast<float>(value.get<double>());
    if (!std::isfinite(result)) {
        fail(place, "out of range: single precision holds magnitudes up to 3.4028235e+38");
    }
    return result;
}

Vec3f readVector(const Json& object, const char* key, const std::string& place, Vec3f fallback) {
    const auto found = object.find(key);
    if (found == object.end()) return fallback;
    const std::string at = member(place, key);
    if (!found->is_array() || found->size() != 3) fail(at, "expected 3 numbers");
    return Vec3f{readFloat((*found)[0], element(at, 0)), readFloat((*found)[1], element(at, 1)),
                 readFloat((*found)[2], element(at, 2))};
}

PrimitiveKind readKind(const Json& object, const std::string& place) {
    const std::string at = member(place, "kind");
    const auto found = object.find("kind");
    if (found == object.end()) fail(at, R"(missing; expected "box" or "cylinder")");
    if (*found == "box") return PrimitiveKind::Box;
    if (*found == "cylinder") return PrimitiveKind::Cylinder;
    fail(at, R"(expected "box" or "cylinder", got )" + shown(*found));
}

// A placement's "pos", "rot" and "scale", each as in `fallback` where it is left out.
Placement readPlacement(const Json& value, const std::string& place, const Placement& fallback) {
    Placement placement;
    placement.position = readVector(value, "pos", place, fallback.position);
    placement.rotation = readVector(value, "rot", place, fallback.rotation);
    placement.scale = readVector(value, "scale", place, fallback.scale);
    return placement;
}

SceneOperand readOperand(const Json& value, const std::string& place) {
    if (!value.is_object()) fail(place, "expected an object, got " + shown(value));
    SceneOperand operand;
    operand.kind = readKind(value, place);
    operand.placement = readPlacement(value, place, Placement{});
    return operand;
}

float readAngle(const Json& object, const std::string& place, const char* key, float fallback) {
    const auto found = object.find(key);
    return found == object.end() ? fallback : readFloat(*found, member(place, key));
}

// "sceneYaw" and "scenePitch" of an object, each as in `fallback` where it is left out.
SceneAngles readAngles(const Json& object, const std::string& place, const SceneAngles& fallback) {
    return {readAngle(object, place, "sceneYaw", fallback.yaw),
            readAngle(object, place, "scenePitch", fallback.pitch)};
}

// Object A's placement at a step: the step's "a", whose members left out are as at the step
// before, or all of the step before's.
Placement readStepA(const Json& step, const std::string& place, const Placement& before) {
    const auto found = step.find("a");
    if (found == step.end()) return before;
    const std::string at = member(place, "a");
    if (!found->is_object()) fail(at, "expected an object, got " + shown(*found));
    if (found->contains("kind")) {
        fail(member(at, "kind"),
             "object A of a step is the result of the step before; only the scene's \"a\" "
             "names a primitive");
    }
    return readPlacement(*found, at, before);
}

Operation readOperation(const Json& step, const std::string& place) {
    const std::string at = member(place, "op");
    const auto found = step.find("op");
    if (found == step.end()) fail(at, std::string("missing; ") + kOperationChoices);
    for (Operation operation : {Operation::Difference, Operation::Union, Operation::Intersection,
                                Operation::Discontinuity, Operation::Merging}) {
        if (*found == operationName(operation)) return operation;
    }
    fail(at, std::string(kOperationChoices) + ", got " + shown(*found));
}

// A step; where it leaves out object A's placement or the scene rotation they are those of
// `before` (the step before, or the scene's own for the first step).
SceneStep readStep(const Json& value, const std::string& place, const SceneStep& before) {
    if (!value.is_object()) fail(place, "expected an object, got " + shown(value));
    SceneStep step;
    step.operation = readOperation(value, place);
    step.a = readStepA(value, place, before.a);
    step.angles = readAngles(value, place, before.angles);
    step.bAngles = step.angles;
    const auto b = value.find("b");
    if (b != value.end()) {
        step.b = readOperand(*b, member(place, "b"));
        step.bAngles = readAngles(*b, member(place, "b"), step.angles);
    } else if (!isCleanUpMode(step.operation)) {
        fail(member(place, "b"), "missing; the Boolean operations need object B");
    }
    const auto optimize = value.find("optimize");
    if (optimize != value.end()) {
        if (!optimize->is_boolean()) {
            fail(member(place, "optimize"), "expected true or false, got " + shown(*optimize));
        }
        step.optimize = optimize->get<bool>();
    }
    return step;
}

std::vector<SceneStep> readSteps(const Json& root, const Scene& scene) {
    const auto found = root.find("steps");
    if (found == root.end()) fail("steps", "missing; expected an array of steps");
    if (!found->is_array()) fail("steps", "expected an array of steps, got " + shown(*found));
    if (found->empty()) fail("steps", "expected at least one step");
    std::vector<SceneStep> steps;
    steps.reserve(found->size());
    SceneStep first;
    first.a = scene.a.placement;
    first.angles = {scene.sceneYaw, scene.scenePitch};
    for (std::size_t i = 0; i < found->size(); ++i) {
        steps.push_back(readStep((*found)[i], element("steps", i), i == 0 ? first : steps.back()));
    }
    return steps;
}

// "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without its tag.
std::string syntaxMessage(const Json::exception& error) {
    std::string text = error.what();
    const std::size_t tagEnd = text.find("] ");
    if (text.rfind("[json.exception.", 0) == 0 && tagEnd != std::string::npos) {
        text.erase(0, tagEnd + 2);
    }
    return text;
}

}  // namespace

Scene parseScene(std::string_view text) {
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& error) {  // a syntax error or a number beyond double
        throw SceneError(syntaxMessage(error));
    }
    if (!root.is_object()) fail("scene", "expected an object, got " + shown(root));

    Scene scene;
    const auto a = root.find("a");
    if (a == root.end()) fail("a", "missing; the scene needs object A");
    scene.a = readOperand(*a, "a");
    const SceneAngles angles = readAngles(root, "", SceneAngles{});
    scene.sceneYaw = angles.yaw;
    scene.scenePitch = angles.pitch;
    scene.steps = readSteps(root, scene);
    return scene;
}

}  // namespace solimbra::cli
