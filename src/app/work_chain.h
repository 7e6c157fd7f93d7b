#pragma once
// The chain of steps that made a solid: what "Save scene ..." writes and what the command-line
// tool runs to compute the same solid again.
//
// A chain is object A's first primitive and the steps that were made object A one after the
// other, each with object B, the operation, the optimize flag, where object A stood and how the
// scene was turned. A result's chain is its object A's chain and one more step. Chains share their
// beginnings: each step's link points to the link before it, so the solids on screen, the states
// Undo can return to and the last saved scene all refer to one set of links, and "is this the
// saved chain" is "is this the same link".

#include <cstddef>
#include <memory>

#include "cli/scene.h"

namespace solimbra {

struct ChainLink {
    ChainLink(std::shared_ptr<const ChainLink> previous, const cli::SceneStep& step);
    // Releases the links before it that nothing else holds one by one, not by recursion, so
    // that no length of chain exhausts the stack.
    ~ChainLink();
    ChainLink(const ChainLink&) = delete;
    ChainLink& operator=(const ChainLink&) = delete;

    mutable std::shared_ptr<const ChainLink> before;  // mutable for the release above
    cli::SceneStep step;
    std::size_t length;  // steps up to and including this one
};

struct Chain {
    PrimitiveKind first = PrimitiveKind::Box;
    std::shared_ptr<const ChainLink> last;  // null: the primitive as it is, no step yet

    bool empty() const { return last == nullptr; }
    // The same chain: the same first primitive and the very same last link.
    bool sameAs(const Chain& other) const { return first == other.first && last == other.last; }
};

// The chain with one more step.
Chain extended(const Chain& chain, const cli::SceneStep& step);

// The scene of a chain with steps: the first primitive placed as at the first step, the scene
// rotation of the first step, and every step in order.
cli::Scene sceneOf(const Chain& chain);

// The chain of a scene (new links).
Chain chainOf(const cli::Scene& scene);

}  // namespace solimbra
