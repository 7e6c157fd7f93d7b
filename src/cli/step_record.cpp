/*
 * Condenses a step and its outcome into a record, and turns a record into JSON. The operation and
 * optimize flag come from the step, the index, mesh and time from the outcome, so a caller must
 * pass the two that belong together.
 */
#include "cli/step_record.h"

#include "cli/mesh_checksum.h"
#include "cli/output_mesh.h"

namespace solimbra::cli {

StepRecord recordStep(const SceneStep& step, const StepOutcome& outcome) {
    StepRecord record;
    record.step = outcome.index;
    record.operation = step.operation;
    record.optimize = step.optimize;
    record.statistics = measureMesh(framedMesh(outcome, Frame::World));
    record.checksum = meshChecksum(outcome.exported);
    record.milliseconds = outcome.milliseconds;
    return record;
}

nlohmann::ordered_json recordJson(const StepRecord& record, bool withTime) {
    const MeshStatistics& s = record.statistics;
    nlohmann::ordered_json json;
    // ordered_json keeps insertion order, so the order of these assignments is the key order of
    // the output.
    json["step"] = record.step;
    json["op"] = operationName(record.operation);
    json["optimize"] = record.optimize;
    json["triangles"] = s.triangles;
    json["vertices"] = s.vertices;
    json["volume"] = s.volume;
    json["surfaceArea"] = s.surfaceArea;
    json["closed"] = s.closed;
    json["openEdges"] = s.openEdges;
    json["checksum"] = record.checksum;
    if (withTime) json["timeMs"] = record.milliseconds;
    return json;
}

}  // namespace solimbra::cli
