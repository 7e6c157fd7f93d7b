/*
 * Checks how a scene's JSON text becomes a Scene, and how faulty text is refused. The first tests
 * read valid scenes: the fields, the defaults, what one step takes over from the step before, and
 * the rounding to float. The others expect a SceneError whose message gives the place of the
 * fault, as a path such as steps[2].b.scale or as a line and column. parseScene gets the text
 * alone, so these messages carry no file name; runSceneCommand's have the scene's path in front.
 */
#include "cli/scene_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace solimbra::cli {
namespace {

// The first step gives "b" before "op", so the order of the keys must not matter. The numbers
// within a vector mostly differ, so a component read from the wrong place shows up.
TEST(SceneParserTest, ReadsEveryFieldAndIgnoresUnknownKeys) {
    const Scene scene = parseScene(R"({
        "name": "example", "note": "extra keys are ignored",
        "a": {"kind": "box", "pos": [1, 2, 3], "rot": [10, 20, 30], "scale": [100, 10, 100]},
        "sceneYaw": 45, "scenePitch": -30.5,
        "steps": [{"b": {"kind": "cylinder", "pos": [20, 20, 20], "rot": [0, 90, 0],
                         "scale": [20, 100, 20]}, "op": "intersection", "optimize": true},
                  {"op": "merge"}]})");
    EXPECT_EQ(scene.a.kind, PrimitiveKind::Box);
    EXPECT_EQ(scene.a.placement.position.z, 3.0f);
    EXPECT_EQ(scene.a.placement.rotation.y, 20.0f);
    EXPECT_EQ(scene.a.placement.scale.y, 10.0f);
    EXPECT_EQ(scene.sceneYaw, 45.0f);
    // -30.5 has an exact float value, so plain equality is enough.
    EXPECT_EQ(scene.scenePitch, -30.5f);
    // ASSERT ends the test on a wrong count, before the lines below index into the steps.
    ASSERT_EQ(scene.steps.size(), 2u);
    EXPECT_EQ(scene.steps[0].b.kind, PrimitiveKind::Cylinder);
    EXPECT_EQ(scene.steps[0].b.placement.rotation.y, 90.0f);
    EXPECT_EQ(scene.steps[0].operation, Operation::Intersection);
    EXPECT_TRUE(scene.steps[0].optimize);
    EXPECT_EQ(scene.steps[1].operation, Operation::Merging);
}

// Position, rotation and scene angles default to 0, but scale defaults to 100, which is full size.
// The same defaults hold for the scene's A and for a step's B.
TEST(SceneParserTest, LeftOutFieldsTakeThePanelDefaults) {
    const Scene scene = parseScene(R"({"a": {"kind": "cylinder"},
                                       "steps": [{"b": {"kind": "box"}, "op": "union"},
                                                 {"op": "discontinuity"}]})");
    EXPECT_EQ(scene.sceneYaw, 0.0f);
    EXPECT_EQ(scene.scenePitch, 0.0f);
    for (const Placement& p : {scene.a.placement, scene.steps[0].b.placement}) {
        EXPECT_EQ(p.position.x, 0.0f);
        EXPECT_EQ(p.rotation.z, 0.0f);
        EXPECT_EQ(p.scale.x, 100.0f);
        EXPECT_EQ(p.scale.z, 100.0f);
    }
    EXPECT_FALSE(scene.steps[0].optimize);
    EXPECT_EQ(scene.steps[1].b.kind, PrimitiveKind::Box);  // unused by the clean-up modes
}

// A step starts from A's placement and the scene angles of the step before, the first step from
// the scene's own, and replaces just the members it names. B takes the angles of its step unless
// it names its own, yaw and pitch separately.
TEST(SceneParserTest, StepsSayWhereObjectAStoodAndHowTheSceneWasTurned) {
    const Scene scene = parseScene(R"({
        "a": {"kind": "box", "pos": [1, 2, 3], "scale": [100, 10, 100]}, "sceneYaw": 45,
        "steps": [{"op": "merge"},
                  {"a": {"pos": [7, 8, 9]}, "scenePitch": -20, "op": "merge"},
                  {"b": {"kind": "box", "sceneYaw": 10}, "op": "union"},
                  {"a": {"rot": [0, 90, 0], "scale": [50, 50, 50]}, "sceneYaw": 0,
                   "b": {"kind": "box"}, "op": "difference"}]})");
    ASSERT_EQ(scene.steps.size(), 4u);
    // What one step should hold once everything left out has been filled in; why names the rule
    // that its row shows.
    struct Expected {
        const char* why;
        Vec3f position, rotation, scale;
        SceneAngles angles, bAngles;
    };
    // One row per step, in order. In the third, B names yaw 10 and takes pitch -20 from its step,
    // while the step itself stays at 45. In the fourth, the step sets yaw 0 and B follows it: the
    // 10 belonged to the B before and is not carried on. That step's A still has the position
    // given two steps earlier, because it names rotation and scale alone.
    const Expected expected[] = {
        {"the first step takes the scene's own",
         {1, 2, 3},
         {0, 0, 0},
         {100, 10, 100},
         {45, 0},
         {45, 0}},
        {"a step moves A and tilts the scene",
         {7, 8, 9},
         {0, 0, 0},
         {100, 10, 100},
         {45, -20},
         {45, -20}},
        {"what a step leaves out is as at the step before; B turned by its own yaw",
         {7, 8, 9},
         {0, 0, 0},
         {100, 10, 100},
         {45, -20},
         {10, -20}},
        {"a placement's members left out stay too",
         {7, 8, 9},
         {0, 90, 0},
         {50, 50, 50},
         {0, -20},
         {0, -20}},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].why);
        const SceneStep& step = scene.steps[i];
        // The y components are enough to tell the rows apart: position goes from 2 to 8, rotation
        // from 0 to 90 and scale from 10 to 50.
        EXPECT_EQ(step.a.position.y, expected[i].position.y);
        EXPECT_EQ(step.a.position.z, expected[i].position.z);
        EXPECT_EQ(step.a.rotation.y, expected[i].rotation.y);
        EXPECT_EQ(step.a.scale.y, expected[i].scale.y);
        EXPECT_EQ(step.angles.yaw, expected[i].angles.yaw);
        EXPECT_EQ(step.angles.pitch, expected[i].angles.pitch);
        EXPECT_EQ(step.bAngles.yaw, expected[i].bAngles.yaw);
        EXPECT_EQ(step.bAngles.pitch, expected[i].bAngles.pitch);
    }
}

// As a double, 3.4028235e38 lies slightly above the largest float but rounds to it, so it has to
// be accepted; a range check that compared the double with that largest float would refuse it. At
// the other end, -1e-50 is too small for a float and becomes zero instead of being an error.
TEST(SceneParserTest, NumbersAreReducedToSinglePrecisionAsThePanelHoldsThem) {
    const Scene scene = parseScene(
        R"({"a": {"kind": "box", "pos": [0.1, 3.4028235e38, -1e-50]},
            "steps": [{"op": "merge"}]})");
    EXPECT_EQ(scene.a.placement.position.x, 0.1f);
    EXPECT_EQ(scene.a.placement.position.y, 3.4028235e38f);
    // Equality holds between -0 and 0, so this line checks that the value became zero, not its
    // sign.
    EXPECT_EQ(scene.a.placement.position.z, -0.0f);
}

// Each case has one fault, and its whole message is compared, so a change of wording in the parser
// has to be made here too.
TEST(SceneParserTest, FaultsAreNamedByTheirPlace) {
    struct Case {
        const char* why;
        const char* scene;
        const char* message;
    };
    // Places count from 0, so steps[2] is the third step. A wrong array or object is reported by
    // its type, a wrong string, number or boolean by its value. 1e39 is a valid double and is
    // refused by its field, with a place; 1e999 overflows while the number itself is being read,
    // so its message has none. The last case shows where a long value is cut: after 40 characters,
    // counting the opening quote.
    const Case cases[] = {
        {"a vector with two numbers",
         R"({"a": {"kind": "box"}, "steps": [{"op": "merge"}, {"op": "merge"},
             {"op": "union", "b": {"kind": "box", "scale": [1, 2]}}]})",
         "steps[2].b.scale: expected 3 numbers"},
        {"a vector that is a number",
         R"({"a": {"kind": "box", "pos": 5}, "steps": [{"op": "merge"}]})",
         "a.pos: expected 3 numbers"},
        {"a string inside a vector",
         R"({"a": {"kind": "box", "rot": [0, "9", 0]}, "steps": [{"op": "merge"}]})",
         "a.rot[1]: expected a number, got \"9\""},
        {"beyond single precision",
         R"({"a": {"kind": "box", "scale": [1e39, 1, 1]}, "steps": [{"op": "merge"}]})",
         "a.scale[0]: out of range: single precision holds magnitudes up to 3.4028235e+38"},
        {"beyond double precision",
         R"({"a": {"kind": "box"}, "sceneYaw": 1e999, "steps": [{"op": "merge"}]})",
         "number overflow parsing '1e999'"},
        {"an angle as a string",
         R"({"a": {"kind": "box"}, "scenePitch": "10", "steps": [{"op": "merge"}]})",
         "scenePitch: expected a number, got \"10\""},
        {"an unknown primitive", R"({"a": {"kind": "sphere"}, "steps": [{"op": "merge"}]})",
         "a.kind: expected \"box\" or \"cylinder\", got \"sphere\""},
        {"no primitive", R"({"a": {}, "steps": [{"op": "merge"}]})",
         "a.kind: missing; expected \"box\" or \"cylinder\""},
        {"no object A", R"({"steps": [{"op": "merge"}]})", "a: missing; the scene needs object A"},
        {"object A not an object", R"({"a": [1], "steps": [{"op": "merge"}]})",
         "a: expected an object, got an array"},
        {"an unknown operation",
         R"({"a": {"kind": "box"}, "steps": [{"op": "xor", "b": {"kind": "box"}}]})",
         "steps[0].op: expected one of \"difference\", \"union\", \"intersection\", "
         "\"discontinuity\", \"merge\", got \"xor\""},
        {"no operation", R"({"a": {"kind": "box"}, "steps": [{"b": {"kind": "box"}}]})",
         "steps[0].op: missing; expected one of \"difference\", \"union\", \"intersection\", "
         "\"discontinuity\", \"merge\""},
        {"a Boolean step without object B",
         R"({"a": {"kind": "box"}, "steps": [{"op": "intersection"}]})",
         "steps[0].b: missing; the Boolean operations need object B"},
        {"optimize as a number",
         R"({"a": {"kind": "box"}, "steps": [{"op": "merge", "optimize": 1}]})",
         "steps[0].optimize: expected true or false, got 1"},
        {"no steps", R"({"a": {"kind": "box"}, "steps": []})", "steps: expected at least one step"},
        {"steps not an array", R"({"a": {"kind": "box"}, "steps": {}})",
         "steps: expected an array of steps, got an object"},
        {"a step not an object", R"({"a": {"kind": "box"}, "steps": [3]})",
         "steps[0]: expected an object, got 3"},
        {"a step's object A names a primitive",
         R"({"a": {"kind": "box"}, "steps": [{"op": "merge"}, {"op": "merge",
             "a": {"kind": "cylinder"}}]})",
         "steps[1].a.kind: object A of a step is the result of the step before; only the "
         "scene's \"a\" names a primitive"},
        {"a step's object A not an object",
         R"({"a": {"kind": "box"}, "steps": [{"op": "merge", "a": [0, 0, 0]}]})",
         "steps[0].a: expected an object, got an array"},
        {"a step's placement of A beyond single precision",
         R"({"a": {"kind": "box"}, "steps": [{"op": "merge", "a": {"pos": [0, -1e40, 0]}}]})",
         "steps[0].a.pos[1]: out of range: single precision holds magnitudes up to "
         "3.4028235e+38"},
        {"a step's angle as a string",
         R"({"a": {"kind": "box"}, "steps": [{"op": "merge", "sceneYaw": "left"}]})",
         "steps[0].sceneYaw: expected a number, got \"left\""},
        {"object B's own angle as a boolean",
         R"({"a": {"kind": "box"}, "steps": [{"op": "union",
             "b": {"kind": "box", "scenePitch": true}}]})",
         "steps[0].b.scenePitch: expected a number, got true"},
        {"a scene that is an array", "[]", "scene: expected an object, got an array"},
        {"a long value is cut short in the message",
         R"({"a": {"kind": "box"}, "steps": [{"op": "merge",
             "optimize": "yes yes yes yes yes yes yes yes yes yes yes"}]})",
         "steps[0].optimize: expected true or false, got \"yes yes yes yes yes yes yes yes yes "
         "yes..."},
    };
    for (const Case& c : cases) {
        // Adds the case's description to a failure, since all cases share the same checks.
        SCOPED_TRACE(c.why);
        try {
            parseScene(c.scene);
            // Reached when parseScene accepts the scene. The failure is recorded and the loop goes
            // on, so one run reports every case that goes wrong.
            ADD_FAILURE() << "accepted";
        } catch (const SceneError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
            // Faults in the scene share one exit status, whichever field they are in.
            EXPECT_EQ(error.status(), kExitBadInput);
        }
    }
}

TEST(SceneParserTest, SyntaxErrorsGiveLineAndColumn) {
    try {
        parseScene("{\"a\": {\"kind\": \"box\"},\n \"steps\": [tru]}");
        ADD_FAILURE() << "accepted";
    } catch (const SceneError& error) {
        const std::string message = error.what();
        // Compares the start of the message and leaves the column and the rest open.
        EXPECT_EQ(message.rfind("parse error at line 2, column ", 0), 0u) << message;
    }
}

// Whatever the bytes, the outcome must be a SceneError, which callers can report, and not a crash
// or another exception.
TEST(SceneParserTest, HostileDocumentsAreRefusedWithoutCrashing) {
    // Nesting a hundred thousand levels deep must neither overflow the stack nor be taken as a
    // scene.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_THROW(parseScene(deep), SceneError);
    EXPECT_THROW(parseScene(""), SceneError);
    EXPECT_THROW(parseScene("{\"a\": \"\xff\"}"), SceneError);  // not UTF-8
    // The explicit length keeps the zero byte in the string, which would otherwise end right after
    // the key. The 10 counts nine characters and the literal's own closing zero.
    EXPECT_THROW(parseScene(std::string("{\"a\"\0: 1}", 10)), SceneError);
}

}  // namespace
}  // namespace solimbra::cli
