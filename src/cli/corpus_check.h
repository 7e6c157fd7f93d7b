#pragma once
// The regression corpus: scenes with the recorded results of every step, so that any change to
// the geometry shows. A corpus folder holds scenes/NAME.json and, for each, expected/NAME.json:
//
//   {"steps": [{"step": 0, "op": "difference", "optimize": false, "triangles": 36, ...,
//               "checksum": "fnv1a64:..."}, ...]}
//
// or, for a scene that the tool must refuse, {"error": "MESSAGE"} with the exact message.
// Checks compare counts, closedness, open edges and checksums exactly, volume and surface area to
// a relative 1e-9 (the checksum already pins the mesh bit for bit; the measures are there to read).

#include <filesystem>
#include <ostream>

namespace solimbra::cli {

// Runs every scene of the corpus and compares it with its expectations; reports the differences
// on `out`. Returns kExitSuccess when all agree, kExitCorpusMismatch otherwise.
int checkCorpus(const std::filesystem::path& corpus, std::ostream& out);

// Runs every scene and rewrites the expectations that changed, reporting each change on `out`.
// This is the one way expectations are made; checks never write them.
int updateCorpus(const std::filesystem::path& corpus, std::ostream& out);

}  // namespace solimbra::cli
