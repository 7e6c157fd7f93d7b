#include "work_chain.h"

#include <utility>
#include <vector>

namespace solimbra {

ChainLink::ChainLink(std::shared_ptr<const ChainLink> previous, const cli::SceneStep& s)
    : before(std::move(previous)), step(s), length(before ? before->length + 1 : 1) {}

ChainLink::~ChainLink() {
    std::shared_ptr<const ChainLink> next = std::move(before);
    // While this is the only holder of the next link, take that link's own predecessor before
    // letting it go: it then goes without releasing anything in turn.
    while (next && next.use_count() == 1) next = std::move(next->before);
}

Chain extended(const Chain& chain, const cli::SceneStep& step) {
    return {chain.first, std::make_shared<const ChainLink>(chain.last, step)};
}

cli::Scene sceneOf(const Chain& chain) {
    cli::Scene scene;
    if (chain.empty()) return scene;
    scene.steps.resize(chain.last->length);
    std::size_t i = scene.steps.size();
    for (const ChainLink* link = chain.last.get(); link != nullptr; link = link->before.get()) {
        scene.steps[--i] = link->step;
    }
    scene.a.kind = chain.first;
    scene.a.placement = scene.steps.front().a;
    scene.sceneYaw = scene.steps.front().angles.yaw;
    scene.scenePitch = scene.steps.front().angles.pitch;
    return scene;
}

Chain chainOf(const cli::Scene& scene) {
    Chain chain{scene.a.kind, nullptr};
    for (const cli::SceneStep& step : scene.steps) chain = extended(chain, step);
    return chain;
}

}  // namespace solimbra
