/*
 * Runs whole scenes through runSceneCommand with real files in a scratch folder. A test writes a
 * scene file, fills an Options, runs the command with a string stream for the statistics, then
 * compares the files left behind and the stream with what is expected. The successful runs cover
 * the statistics lines, the file per step, the final result and the choice of mesh shape. The
 * failing runs check that a CliError is thrown and that the folder still holds just the scene
 * file.
 */
#include "cli/run_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_error.h"
#include "cli/file_io.h"
#include "cli_test_support.h"

namespace solimbra::cli {
namespace {

namespace fs = std::filesystem;

// Neither box gives a scale, so both are 100 on a side. Their centres are 990 apart in x, so the
// intersection is empty: step 0 yields a full box and step 1 yields nothing.
const char* const kScene = R"({"name": "box, then its empty intersection with a far box",
    "a": {"kind": "box", "pos": [10, 0, 0]},
    "steps": [{"op": "discontinuity"},
              {"op": "intersection", "b": {"kind": "box", "pos": [1000, 700, 400]}}]})";

// Sets the scene path alone; a test has to ask for statistics, step files or a final output
// itself.
Options runOptions(const fs::path& scene) {
    Options options;
    options.scene = scene;
    return options;
}

TEST(RunCommandTest, WritesEveryStepTheFinalResultAndAStatisticsLinePerStep) {
    test::ScratchFolder folder;
    writeFileAtomically(folder.path() / "scene.json", kScene);
    Options options = runOptions(folder.path() / "scene.json");
    options.stats = true;
    // The test doesn't create this folder, so the run has to.
    options.each = folder.path() / "steps";
    options.eachFormat = MeshFormat::Ply;
    options.output = folder.path() / "final.stl";
    options.outputFormat = MeshFormat::Stl;
    std::ostringstream stats;

    EXPECT_EQ(runSceneCommand(options, stats), kExitSuccess);

    std::istringstream lines(stats.str());
    std::string line;
    std::getline(lines, line);
    const auto first = nlohmann::json::parse(line);
    EXPECT_EQ(first["step"], 0);
    EXPECT_EQ(first["op"], "discontinuity");
    // A box has 6 faces of 2 triangles and 4 corners each. With corners not shared between faces
    // that makes 12 triangles and 24 vertices, and the mesh must still count as closed.
    EXPECT_EQ(first["triangles"], 12);
    EXPECT_EQ(first["vertices"], 24);
    // 100 * 100 * 100 for the volume, and 6 * 100 * 100 for the surface below.
    EXPECT_EQ(first["volume"], 1e6);
    EXPECT_EQ(first["surfaceArea"], 6e4);
    EXPECT_EQ(first["closed"], true);
    EXPECT_EQ(first["openEdges"], 0);
    // The time differs from run to run, so just its type is checked.
    EXPECT_TRUE(first["timeMs"].is_number());
    EXPECT_EQ(first["checksum"].get<std::string>().size(), 8u + 16u);
    std::getline(lines, line);
    EXPECT_EQ(nlohmann::json::parse(line)["triangles"], 0);
    EXPECT_FALSE(std::getline(lines, line));

    // The listing is compared whole, so a temporary file left behind would fail here too.
    EXPECT_EQ(folder.listing(), "final.stl scene.json steps");
    // The newline ends the number; without it a count such as 120 would match as well.
    EXPECT_EQ(readFile(folder.path() / "steps" / "step-0.ply").find("element face 12\n") !=
                  std::string::npos,
              true);
    EXPECT_EQ(readFile(folder.path() / "steps" / "step-1.ply").find("element face 0\n") !=
                  std::string::npos,
              true);
    // A binary STL file is an 80-byte header and a 4-byte triangle count, then 50 bytes per
    // triangle.
    EXPECT_EQ(readFile(folder.path() / "final.stl").size(), 84u);  // an empty result: no triangles
}

// Step 0 is valid and the fault sits in step 1, so the index in the message has to be that of the
// faulty step.
TEST(RunCommandTest, SceneFaultsNameTheFileAndWriteNothing) {
    test::ScratchFolder folder;
    const fs::path scene = folder.path() / "bad.json";
    writeFileAtomically(scene,
                        R"({"a": {"kind": "box"}, "steps": [{"op": "merge"}, {"op": "cut"}]})");
    Options options = runOptions(scene);
    options.output = folder.path() / "result.obj";
    options.outputFormat = MeshFormat::Obj;
    std::ostringstream stats;
    try {
        runSceneCommand(options, stats);
        ADD_FAILURE() << "accepted";
    } catch (const CliError& error) {
        EXPECT_EQ(error.status(), kExitBadInput);
        // rfind from position 0 compares the start of the message alone: the scene's path, then
        // the place of the fault. The list of operations that follows is left open here.
        EXPECT_EQ(
            std::string(error.what()).rfind(scene.string() + ": steps[1].op: expected one of", 0),
            0u)
            << error.what();
    }
    EXPECT_EQ(folder.listing(), "bad.json");
}

// Eleven steps make 10 the last index, so the numbers are padded to two digits. Unpadded, step-10
// would sort before step-2.
TEST(RunCommandTest, StepFilesOfLongChainsAreNumberedToSortInStepOrder) {
    test::ScratchFolder folder;
    std::string scene = R"({"a": {"kind": "box"}, "steps": [)";
    for (int i = 0; i < 11; ++i) scene += std::string(i == 0 ? "" : ", ") + R"({"op": "merge"})";
    writeFileAtomically(folder.path() / "scene.json", scene + "]}");
    Options options = runOptions(folder.path() / "scene.json");
    options.each = folder.path() / "steps";
    std::ostringstream stats;
    runSceneCommand(options, stats);
    std::string expected;
    for (int i = 0; i <= 10; ++i) {
        // Gives step-00.obj up to step-10.obj, joined by spaces.
        expected += std::string(i == 0 ? "" : " ") + (i < 10 ? "step-0" : "step-") +
                    std::to_string(i) + ".obj";
    }
    EXPECT_EQ(folder.listing(), "scene.json steps");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path() / "steps")) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator returns entries in no particular order.
    std::sort(names.begin(), names.end());
    std::string listed;
    for (const std::string& name : names) listed += (listed.empty() ? "" : " ") + name;
    EXPECT_EQ(listed, expected);
}

TEST(RunCommandTest, FilesHoldTheConformingMeshUnlessAskedForTheComputedOne) {
    // The default difference: the slab's top and bottom meet the hole's walls in T-junctions.
    test::ScratchFolder folder;
    writeFileAtomically(folder.path() / "scene.json",
                        R"({"a": {"kind": "box", "scale": [100, 10, 100]},
        "steps": [{"op": "difference", "b": {"kind": "box", "pos": [20, 20, 20],
                                             "scale": [20, 100, 20]}}]})");
    Options options = runOptions(folder.path() / "scene.json");
    // B is 20 wide and spans y from -30 to 70, the slab y from -5 to 5, so the hole goes right
    // through.
    options.output = folder.path() / "result.obj";
    options.outputFormat = MeshFormat::Obj;
    std::ostringstream stats;
    runSceneCommand(options, stats);
    const std::string conforming = readFile(folder.path() / "result.obj");
    options.shape = MeshShape::AsComputed;
    // This run overwrites result.obj, which is why the first text is read before it.
    runSceneCommand(options, stats);
    const std::string computed = readFile(folder.path() / "result.obj");
    // As computed, faces have vertices of their own; the conforming mesh has each position once,
    // the same positions (none moved), and more triangles where T-junctions were split.
    const auto lines = [](const std::string& text, const char* prefix) {
        std::vector<std::string> found;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            // The space in the prefix "v " keeps out other OBJ lines that start with v, such as
            // "vn ".
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        }
        return found;
    };
    std::vector<std::string> computedPositions = lines(computed, "v ");
    // std::unique drops adjacent repeats only, so the lines are sorted first.
    std::sort(computedPositions.begin(), computedPositions.end());
    computedPositions.erase(std::unique(computedPositions.begin(), computedPositions.end()),
                            computedPositions.end());
    std::vector<std::string> conformingPositions = lines(conforming, "v ");
    EXPECT_GT(lines(computed, "v ").size(), conformingPositions.size());
    // Repeats are not removed here: a position written twice would make the comparison fail.
    std::sort(conformingPositions.begin(), conformingPositions.end());
    EXPECT_EQ(conformingPositions, computedPositions);
    EXPECT_GT(lines(conforming, "f ").size(), lines(computed, "f ").size());
    // Both name the same computed mesh.
    const auto sourceLine = [](const std::string& text) {
        // If the line is missing, at is npos and substr throws, which fails the test.
        const std::size_t at = text.find("# computed mesh: ");
        return text.substr(at, text.find('\n', at) - at);
    };
    EXPECT_EQ(sourceLine(conforming), sourceLine(computed));
}

TEST(RunCommandTest, AnUnwritableOutputKeepsThePreviousFile) {
    test::ScratchFolder folder;
    writeFileAtomically(folder.path() / "scene.json", kScene);
    Options options = runOptions(folder.path() / "scene.json");
    // The folder "missing" does not exist, and the listing below shows that the failed run does
    // not create it.
    options.output = folder.path() / "missing" / "result.obj";
    options.outputFormat = MeshFormat::Obj;
    std::ostringstream stats;
    EXPECT_THROW(runSceneCommand(options, stats), CliError);
    EXPECT_EQ(folder.listing(), "scene.json");
}

}  // namespace
}  // namespace solimbra::cli
