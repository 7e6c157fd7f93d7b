// solimbra-step-times: the time of every step of scene chains in a warm process, to find the slow
// small steps. A single run of solimbra-cli times each step once, in a process that has just
// started, so small steps carry the cost of first touching memory and code; here every chain runs
// several times in one process and each step's figure is the median of its runs, as the program,
// which computes step after step, sees it.
//
//   solimbra-step-times [-r RUNS] [--limit MS] [--below TRIANGLES] SCENE.json...
//
// RUNS timed runs of every chain after one warm-up run (default 7). Prints one line per scene
// (steps, its slowest step's median and triangles) and then every step whose result has fewer than
// TRIANGLES triangles (default 2000) and whose median exceeds MS milliseconds (default 2), and a
// summary. The time is the computation's (import, operation, export), as solimbra-cli's timeMs.
//
// Exit status 0 always after a complete run (this measures, it does not judge), 2 for bad
// arguments or a scene that cannot be read.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "cli/cli_error.h"
#include "cli/file_io.h"
#include "cli/scene.h"
#include "cli/scene_parser.h"
#include "cli/scene_run.h"
#include "mesh/algorithm_paths.h"

namespace {

using solimbra::cli::Scene;

struct StepFigures {
    std::vector<double> milliseconds;  // one per timed run
    std::size_t triangles = 0;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

std::vector<StepFigures> timeChain(const Scene& scene, int runs) {
    std::vector<StepFigures> steps(scene.steps.size());
    for (int run = 0; run <= runs; ++run) {  // run 0 warms up
        solimbra::cli::runScene(scene, solimbra::builtInAlgorithmPaths(),
                                [&](const solimbra::cli::StepOutcome& outcome) {
                                    if (run == 0) return;
                                    StepFigures& step = steps[outcome.index];
                                    step.milliseconds.push_back(outcome.milliseconds);
                                    step.triangles =
                                        outcome.exported ? outcome.exported->faceCount() : 0;
                                });
    }
    return steps;
}

int usage() {
    std::fputs(
        "usage: solimbra-step-times [-r RUNS] [--limit MS] [--below TRIANGLES] SCENE.json...\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 7;
    double limit = 2.0;
    std::size_t below = 2000;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "-r" && hasValue) {
            runs = std::atoi(argv[++i]);
        } else if (argument == "--limit" && hasValue) {
            limit = std::atof(argv[++i]);
        } else if (argument == "--below" && hasValue) {
            below = static_cast<std::size_t>(std::atoll(argv[++i]));
        } else if (!argument.empty() && argument[0] == '-') {
            return usage();
        } else {
            files.push_back(argument);
        }
    }
    if (files.empty() || runs < 1) return usage();

    struct Slow {
        std::string scene;
        std::size_t step;
        double milliseconds;
        std::size_t triangles;
    };
    std::vector<Slow> slow;
    std::size_t smallSteps = 0;
    double slowestSmall = 0.0;
    for (const std::string& file : files) {
        Scene scene;
        try {
            scene = solimbra::cli::parseScene(solimbra::cli::readFile(file));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "solimbra-step-times: %s: %s\n", file.c_str(), error.what());
            return 2;
        }
        std::vector<StepFigures> steps;
        try {
            steps = timeChain(scene, runs);
        } catch (const solimbra::cli::CliError& error) {
            // A chain that leaves single precision stops where solimbra-cli stops it.
            std::fprintf(stderr, "solimbra-step-times: %s: %s\n", file.c_str(), error.what());
        }
        double slowest = 0.0;
        std::size_t slowestStep = 0;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].milliseconds.empty()) continue;
            const double m = median(steps[i].milliseconds);
            if (m > slowest) {
                slowest = m;
                slowestStep = i;
            }
            if (steps[i].triangles >= below) continue;
            ++smallSteps;
            slowestSmall = std::max(slowestSmall, m);
            if (m > limit) slow.push_back({file, i, m, steps[i].triangles});
        }
        std::printf("%s: %zu steps, slowest step %zu: %.3f ms (%zu triangles)\n", file.c_str(),
                    steps.size(), slowestStep, slowest,
                    steps.empty() ? std::size_t{0} : steps[slowestStep].triangles);
    }
    for (const Slow& s : slow) {
        std::printf("over %.3g ms: %s step %zu: %.3f ms, %zu triangles\n", limit, s.scene.c_str(),
                    s.step, s.milliseconds, s.triangles);
    }
    std::printf("steps under %zu triangles: %zu, over %.3g ms: %zu, slowest %.3f ms\n", below,
                smallSteps, limit, slow.size(), slowestSmall);
    return 0;
}
