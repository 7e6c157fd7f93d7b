// The files the tool writes by default hold conforming meshes: checked on every step of the
// regression corpus and of generated chains, by reading the written bytes back as another
// program would.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cli/file_io.h"
#include "cli/mesh_file.h"
#include "cli/mesh_statistics.h"
#include "cli/scene_parser.h"
#include "cli/scene_run.h"
#include "mesh/mesh_places.h"

namespace solimbra::cli {
namespace {

namespace fs = std::filesystem;

struct Triangle {
    std::array<std::array<float, 3>, 3> corners;
};

// The triangles of a binary STL, as a slicer reads them.
std::vector<Triangle> readStl(const std::string& bytes) {
    std::vector<Triangle> triangles;
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, 4);  // little-endian, as the machines that test
    EXPECT_EQ(bytes.size(), 84u + 50u * count);
    for (uint32_t i = 0; i < count; ++i) {
        Triangle t;
        std::memcpy(t.corners.data(), bytes.data() + 84 + 50 * i + 12, 36);
        triangles.push_back(t);
    }
    return triangles;
}

// The "f" lines of an OBJ as zero-based vertex numbers (the part before each '/').
std::vector<std::array<long, 3>> readObjFaces(const std::string& text) {
    std::vector<std::array<long, 3>> faces;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("f ", 0) != 0) continue;
        std::istringstream words(line.substr(2));
        std::array<long, 3> face{};
        for (long& v : face) {
            std::string word;
            words >> word;
            v = std::stol(word.substr(0, word.find('/'))) - 1;
        }
        faces.push_back(face);
    }
    return faces;
}

// Directed edges not used exactly once with their reverse used exactly once: zero for a closed
// 2-manifold.
template <typename Vertex>
int badEdges(const std::vector<std::array<Vertex, 3>>& faces) {
    std::map<std::pair<Vertex, Vertex>, int> uses;
    for (const auto& f : faces) {
        for (int k = 0; k < 3; ++k) uses[{f[k], f[(k + 1) % 3]}] += 1;
    }
    int bad = 0;
    for (const auto& [edge, count] : uses) {
        const auto back = uses.find({edge.second, edge.first});
        if (count != 1 || back == uses.end() || back->second != 1) ++bad;
    }
    return bad;
}

using Position = std::tuple<uint32_t, uint32_t, uint32_t>;
Position positionOf(const std::array<float, 3>& p) {
    return {std::bit_cast<uint32_t>(p[0] + 0.0f), std::bit_cast<uint32_t>(p[1] + 0.0f),
            std::bit_cast<uint32_t>(p[2] + 0.0f)};
}

struct Measures {
    double volume = 0.0;          // about the first corner
    double smallestArea = 1e300;  // twice the smallest triangle area
    double magnitude = 0.0;
};

Measures measure(const std::vector<Triangle>& triangles) {
    Measures m;
    if (triangles.empty()) return m;
    const auto& o = triangles[0].corners[0];
    double six = 0.0;
    for (const Triangle& t : triangles) {
        double p[3][3];
        for (int i = 0; i < 3; ++i) {
            for (int k = 0; k < 3; ++k) {
                p[i][k] = double{t.corners[i][k]} - o[k];
                m.magnitude = std::max(m.magnitude, std::fabs(double{t.corners[i][k]}));
            }
        }
        const double a[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
        const double b[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                             a[0] * b[1] - a[1] * b[0]};
        six += p[0][0] * n[0] + p[0][1] * n[1] + p[0][2] * n[2];
        m.smallestArea =
            std::min(m.smallestArea, std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]));
    }
    m.volume = six / 6.0;
    return m;
}

// Checks the conforming files of one step whose computed surface is closed; returns whether it
// was one.
bool checkStep(const StepOutcome& outcome) {
    const MeshStatistics computed = measureMesh(framedMesh(outcome, Frame::World));
    if (!computed.closed || computed.triangles == 0) return false;

    const std::string stl =
        meshFileBytes(outcome, Frame::World, MeshShape::Conforming, MeshFormat::Stl);
    const std::vector<Triangle> triangles = readStl(stl);
    std::vector<std::array<Position, 3>> byPosition;
    for (const Triangle& t : triangles) {
        byPosition.push_back(
            {positionOf(t.corners[0]), positionOf(t.corners[1]), positionOf(t.corners[2])});
    }
    EXPECT_EQ(badEdges(byPosition), 0) << "the STL is a closed 2-manifold";
    EXPECT_EQ(badEdges(readObjFaces(
                  meshFileBytes(outcome, Frame::World, MeshShape::Conforming, MeshFormat::Obj))),
              0)
        << "the OBJ is a closed 2-manifold by vertex number";

    const Measures written = measure(triangles);
    EXPECT_GT(written.smallestArea, 0.0) << "no triangle without area";
    // No surface point moves by more than the place tolerance, so the volume moves by at most
    // the surface area times that; the orientation (the volume's sign) stays.
    const double bound = computed.surfaceArea * kPlaceTolerance * written.magnitude;
    EXPECT_NEAR(written.volume, computed.volume, bound);
    if (std::fabs(computed.volume) > bound) {
        EXPECT_EQ(written.volume > 0.0, computed.volume > 0.0);
    }
    return true;
}

std::vector<fs::path> corpusScenes() {
    std::vector<fs::path> scenes;
    for (const auto& entry : fs::directory_iterator(fs::path(SOLIMBRA_CORPUS_DIR) / "scenes")) {
        scenes.push_back(entry.path());
    }
    std::sort(scenes.begin(), scenes.end());
    return scenes;
}

TEST(ConformingFilesTest, ClosedCorpusResultsAreWrittenAsClosedManifolds) {
    int checked = 0;
    for (const fs::path& path : corpusScenes()) {
        SCOPED_TRACE(path.filename().string());
        Scene scene;
        try {
            scene = parseScene(readFile(path));
            runScene(scene, builtInAlgorithmPaths(), [&](const StepOutcome& outcome) {
                SCOPED_TRACE("step " + std::to_string(outcome.index));
                checked += checkStep(outcome) ? 1 : 0;
            });
        } catch (const SceneError&) {
            continue;  // the corpus's refused scenes
        }
    }
    EXPECT_GE(checked, 60) << "the corpus's closed results were all seen";
}

// Uniform in [low, high) from the generator's raw output, which the standard fixes for every
// library (its distributions it does not).
float uniform(std::mt19937& random, float low, float high) {
    return low + (high - low) * static_cast<float>(random() / 4294967296.0);
}

std::string operand(std::mt19937& random, bool isA) {
    const char* kind = random() % 2 == 0 ? "box" : "cylinder";
    std::ostringstream out;
    const float s = isA ? 60.0f : 15.0f;
    out << R"({"kind": ")" << kind << R"(", "pos": [)" << uniform(random, -s, s) << ", "
        << uniform(random, -s, s) << ", " << uniform(random, -s, s) << R"(], "rot": [)"
        << uniform(random, -90, 90) << ", " << uniform(random, -90, 90) << ", "
        << uniform(random, -90, 90) << R"(], "scale": [)" << uniform(random, 20, 90) << ", "
        << uniform(random, 20, 90) << ", " << uniform(random, 20, 90) << "]}";
    return out.str();
}

// Chains of Boolean operations on turned, scaled boxes and cylinders, from a fixed seed.
TEST(ConformingFilesTest, ClosedResultsOfGeneratedChainsAreWrittenAsClosedManifolds) {
    std::mt19937 random(20240611u);
    const char* const operations[] = {"difference", "union", "intersection"};
    int checked = 0;
    for (int chain = 0; chain < 16; ++chain) {
        std::ostringstream scene;
        scene << R"({"a": )" << operand(random, true) << R"(, "sceneYaw": )"
              << uniform(random, -180, 180) << R"(, "steps": [)";
        for (int step = 0; step < 4; ++step) {
            scene << (step == 0 ? "" : ", ") << R"({"b": )" << operand(random, false)
                  << R"(, "op": ")" << operations[random() % 3] << R"(", "optimize": )"
                  << (random() % 2 == 0 ? "true" : "false") << "}";
        }
        scene << "]}";
        SCOPED_TRACE(scene.str());
        runScene(parseScene(scene.str()), builtInAlgorithmPaths(), [&](const StepOutcome& outcome) {
            SCOPED_TRACE("step " + std::to_string(outcome.index));
            checked += checkStep(outcome) ? 1 : 0;
        });
    }
    EXPECT_GE(checked, 40) << "most generated results are closed";
}

}  // namespace
}  // namespace solimbra::cli
