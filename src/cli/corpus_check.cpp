/*
 * Runs a folder of scenes through the geometry and either compares the results with recorded JSON
 * or rewrites that JSON. Both entry points take the sorted list from listScenes and get a scene's
 * result from actualResult, in the same form as the expectation files, so that compareResults can
 * set the two side by side. checkCorpus counts the scenes that differ; updateCorpus decides by the
 * exact text of the file and uses compareResults only to explain a change. An empty list of
 * differences means agreement.
 */
#include "cli/corpus_check.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli_error.h"
#include "cli/file_io.h"
#include "cli/scene_parser.h"
#include "cli/scene_run.h"
#include "cli/step_record.h"

namespace solimbra::cli {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Relative tolerance of the volume and surface-area comparison: the measures are sums whose last
// bits depend on the order of summation, while the checksum already pins the mesh exactly.
constexpr double kMeasureTolerance = 1e-9;

// The expected path is built from the scene's name and need not exist yet.
struct CorpusScene {
    std::string name;  // file name, the same in scenes/ and expected/
    fs::path scene;
    fs::path expected;
};

std::vector<CorpusScene> listScenes(const fs::path& corpus) {
    const fs::path folder = corpus / "scenes";
    std::error_code error;
    std::vector<CorpusScene> scenes;
    // With an error_code the iteration does not throw: a folder that cannot be opened, or fails
    // part way, ends the loop with `error` set. The throw below then discards the partial list, so
    // a check cannot pass on half a corpus.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        if (path.extension() != ".json") continue;
        const std::string name = path.filename().string();
        scenes.push_back({name, path, corpus / "expected" / name});
    }
    if (error) throw CliError("cannot read folder " + folder.string() + ": " + error.message());
    // An empty list is an error because checkCorpus would otherwise report success with nothing
    // checked.
    if (scenes.empty()) throw CliError(folder.string() + ": no scenes (*.json)");
    // Directory iteration has no defined order; sorting makes reports comparable between runs.
    std::sort(scenes.begin(), scenes.end(),
              [](const CorpusScene& a, const CorpusScene& b) { return a.name < b.name; });
    return scenes;
}

// Runs the scene: its steps' records, or the message with which the tool refuses it.
Json actualResult(const fs::path& path) {
    // Only a SceneError becomes a result that can be compared, since a refused scene may be what
    // the corpus expects. Other exceptions leave this function and end the whole run.
    try {
        const Scene scene = parseScene(readFile(path));
        Json steps = Json::array();
        runScene(scene, builtInAlgorithmPaths(), [&](const StepOutcome& outcome) {
            steps.push_back(recordJson(recordStep(scene.steps[outcome.index], outcome), false));
        });
        return Json{{"steps", steps}};
    } catch (const SceneError& error) {
        return Json{{"error", error.what()}};
    }
}

// The floor of 1.0 makes the tolerance absolute for small measures: 0 and 5e-10 agree, while at
// 2000000 a difference of up to about 0.002 passes. Unless both values are numbers they must be
// equal.
bool measuresAgree(const Json& expected, const Json& actual) {
    if (!expected.is_number() || !actual.is_number()) return expected == actual;
    const double a = expected.get<double>();
    const double b = actual.get<double>();
    return std::fabs(a - b) <= kMeasureTolerance * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// The keys of the actual record lead, so a field newly added to the records is reported as missing
// until the expectations are updated.
void compareStep(const Json& expected, const Json& actual, const std::string& place,
                 std::vector<std::string>& differences) {
    for (const auto& [key, value] : actual.items()) {
        const auto found = expected.find(key);
        if (found == expected.end()) {
            differences.push_back(place + "." + key + ": missing from the expectations");
            continue;
        }
        const bool agree = key == "volume" || key == "surfaceArea" ? measuresAgree(*found, value)
                                                                   : *found == value;
        if (!agree) {
            differences.push_back(place + "." + key + ": got " + value.dump() + ", expected " +
                                  found->dump());
        }
    }
}

std::vector<std::string> compareResults(const Json& expected, const Json& actual) {
    std::vector<std::string> differences;
    if (!expected.is_object()) return {"expectations: expected a JSON object"};
    const auto expectedError = expected.find("error");
    const auto actualError = actual.find("error");
    // One refused side is enough to skip the steps. The side without an error is shown as
    // "(none)", so a scene that should be refused but runs reads as got "(none)", expected the
    // message.
    if (expectedError != expected.end() || actualError != actual.end()) {
        const Json none = "(none)";
        const Json& want = expectedError != expected.end() ? *expectedError : none;
        const Json& got = actualError != actual.end() ? *actualError : none;
        if (want != got)
            differences.push_back("error: got " + got.dump() + ", expected " + want.dump());
        return differences;
    }
    const auto steps = expected.find("steps");
    if (steps == expected.end() || !steps->is_array()) return {"expectations: no \"steps\" array"};
    // at() finds the key here, because actualResult yields either "error" or "steps" and the first
    // case has returned above.
    const Json& actualSteps = actual.at("steps");
    if (steps->size() != actualSteps.size()) {
        differences.push_back("steps: got " + std::to_string(actualSteps.size()) +
                              " steps, expected " + std::to_string(steps->size()));
        // With unequal counts the same index may no longer mean the same step, so a comparison
        // step by step would only add noise.
        return differences;
    }
    for (std::size_t i = 0; i < steps->size(); ++i) {
        compareStep((*steps)[i], actualSteps[i], "steps[" + std::to_string(i) + "]", differences);
    }
    return differences;
}

// updateCorpus compares this text with the file character by character, so changing the
// indentation or the final line break would rewrite the whole set of expectations. Keys keep their
// order of insertion, as Json is the ordered variant.
std::string expectationText(const Json& result) { return result.dump(2) + "\n"; }

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int checkCorpus(const fs::path& corpus, std::ostream& out) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<CorpusScene> scenes = listScenes(corpus);
    std::size_t failed = 0;
    for (const CorpusScene& scene : scenes) {
        std::vector<std::string> differences;
        std::error_code error;
        // The error_code overload does not throw; a path whose status cannot be read is reported
        // like a missing one.
        if (!fs::exists(scene.expected, error)) {
            differences.push_back("no expectations at " + scene.expected.string() +
                                  " (make them with --update)");
        } else {
            Json expected;
            // Malformed JSON counts as a difference of this scene, so the remaining scenes are
            // still checked.
            try {
                expected = Json::parse(readFile(scene.expected));
            } catch (const Json::exception& parseError) {
                differences.push_back(scene.expected.string() + ": " + parseError.what());
            }
            // The scene is run only once its expectations have parsed.
            if (differences.empty())
                differences = compareResults(expected, actualResult(scene.scene));
        }
        if (differences.empty()) continue;
        ++failed;
        out << "FAIL " << scene.name << "\n";
        for (const std::string& difference : differences) out << "  " << difference << "\n";
    }
    out << "corpus: " << scenes.size() << " scenes checked, " << failed << " differ ("
        << secondsSince(start) << " s)\n";
    return failed == 0 ? kExitSuccess : kExitCorpusMismatch;
}

int updateCorpus(const fs::path& corpus, std::ostream& out) {
    const std::vector<CorpusScene> scenes = listScenes(corpus);
    makeFolder(corpus / "expected");
    std::size_t rewritten = 0;
    for (const CorpusScene& scene : scenes) {
        const Json actual = actualResult(scene.scene);
        const std::string text = expectationText(actual);
        std::error_code error;
        std::string previous;
        if (fs::exists(scene.expected, error)) previous = readFile(scene.expected);
        // For a missing file `previous` is empty and cannot equal the text, which ends in a line
        // break, so a new scene gets its file. An unchanged file is not touched.
        if (previous == text) continue;

        out << "updated " << scene.expected.string() << "\n";
        if (!previous.empty()) {
            // Parsing without exceptions turns malformed text into a discarded value, which
            // compareResults reports as not being an object; the file is then replaced like any
            // other.
            const Json before = Json::parse(previous, nullptr, false);
            // The list may be empty although the text differs, for example when a volume moved
            // within the tolerance. The file is rewritten even so.
            for (const std::string& difference : compareResults(before, actual)) {
                out << "  " << difference << "\n";
            }
        }
        writeFileAtomically(scene.expected, text);
        ++rewritten;
    }
    out << "corpus: " << scenes.size() << " scenes, " << rewritten << " expectations rewritten\n";
    return kExitSuccess;
}

}  // namespace solimbra::cli
