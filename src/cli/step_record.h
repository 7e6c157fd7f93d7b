#pragma once
// What the tool reports about one step: the statistics of its result where it was computed (world
// space), the checksum of the mesh as export produced it, and the computation's time.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/mesh_statistics.h"
#include "cli/scene.h"
#include "cli/scene_run.h"

namespace solimbra::cli {

struct StepRecord {
    std::size_t step = 0;
    Operation operation = Operation::Difference;
    bool optimize = false;
    MeshStatistics statistics;
    std::string checksum;
    double milliseconds = 0.0;
};

StepRecord recordStep(const SceneStep& step, const StepOutcome& outcome);

// The record as JSON, keys in this order: step, op, optimize, triangles, vertices, volume,
// surfaceArea, closed, openEdges, checksum, and timeMs when `withTime` (the corpus leaves the time
// out: it is the one measure that differs between runs).
nlohmann::ordered_json recordJson(const StepRecord& record, bool withTime);

}  // namespace solimbra::cli
