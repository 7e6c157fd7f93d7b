#pragma once
// The long chains and the model with which the Boolean operations were measured, built exactly as
// the measurements define them (they differ from the benchmarks' chains of the same names).
//
// union-N: m = ceil(sqrt(N)), pitch = 200 / m. Box k (k = 0 ... N-1) has i = k mod m and
//   j = floor(k / m) and sits at x = -100 + pitch (i + 1/2), y = 2 ((i + j) mod 2),
//   z = -100 + pitch (j + 1/2), with scale (1.2 pitch, 10, 1.2 pitch) rounded to 4 decimals. Box 0
//   is object A; the others are united with it in order. Neighbours overlap and their heights
//   alternate, so side faces share planes along the rows.
// drill-N: object A is the box scaled (200, 10, 200); cylinder k, scaled (5, 50, 5), stands at box
//   k's x and z and y = 0; each is subtracted in order.
// pipe-tee: a vertical pipe of radius 30 united with a horizontal one of radius 25, then both bores
//   drilled.
// Every step has optimize off; nothing turns the scene.

#include "cli/scene.h"

namespace solimbra::scenegen {

cli::Scene unionChain(int boxes);
cli::Scene drillChain(int holes);
cli::Scene pipeTee();

}  // namespace solimbra::scenegen
