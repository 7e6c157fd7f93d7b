// The tree build, accelerated: the same choices and cuts as the straightforward build
// (classification_tree_reference.cpp), with the records of a node held as indices into one pool,
// the splitter chosen through the plane families and the node's sorted projections
// (splitter_choice.h), those projections handed down to the children, and the subtree of a flat
// node laid out without choosing.
#include "csg/classification_tree.h"
#include "csg/face_planes.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "csg/splitter_choice.h"

namespace solimbra {
namespace {

// The build's tolerance in this computation (csg_context.h).
double buildTolerance(const CsgContext& context) {
    return context.beyondReach ? farTreeTolerance : treeTolerance;
}

bool hasFiniteRecords(const TriangleArray& records) {
    for (const TreeTriangle& r : records) {
        if (!isFinite(r.a) || !isFinite(r.b) || !isFinite(r.c) || !isFinite(r.normal) ||
            !std::isfinite(r.offset)) {
            return false;
        }
    }
    return true;
}

// A node waiting for its subtree: its array as pool indices, and its family tables. `bounded`
// is cleared when a piece of the node lies outside the build's bounds, whose margins then do
// not hold; such a subtree is built the straightforward way.
struct BuildTask {
    TreeNode* node;
    std::vector<uint32_t> ids;
    std::vector<FamilyTable> tables;
    bool bounded = true;
    bool keepsTables = false;  // the root whose tables the storage keeps for the next build
};

// One child of a node being distributed: its array and the pieces cut for it (pool indices).
struct ChildList {
    std::vector<uint32_t> ids;
    std::vector<uint32_t> pieces;
    bool bounded = true;
};

// Spare table storage kept between nodes, so that the build does not return memory to the
// system and fetch it again at every node.
constexpr std::size_t spareTableLimit = 64;

// Empty vectors with the capacity of the storage kept from earlier builds (csg_context.h), if any.
template <typename T>
std::vector<T> takeStorage(TreeBuildStorage* storage, std::vector<T> TreeBuildStorage::*spare) {
    if (!storage) return {};
    std::vector<T> taken = std::move(storage->*spare);
    storage->*spare = std::vector<T>();
    taken.clear();
    return taken;
}

// Room for `count` elements, with some to spare when the storage must grow, so that the storage
// kept for the next build fits it too while chained results grow step by step.
template <typename T>
void reserveWithHeadroom(std::vector<T>& v, std::size_t count) {
    if (v.capacity() < count) v.reserve(count + count / 4);
}

// Hands the storage of a finished build back to be kept, where it is larger than what is kept.
template <typename T>
void returnStorage(TreeBuildStorage* storage, std::vector<T> TreeBuildStorage::*spare,
                   std::vector<T>& used) {
    if (storage && used.capacity() > (storage->*spare).capacity())
        storage->*spare = std::move(used);
}

class AcceleratedBuild {
public:
    // A build of the non-empty `records`, whose fields must all be finite. `storage`, when given,
    // lends the build its arrays and takes them back when the build ends.
    AcceleratedBuild(std::vector<TreeTriangle> records, int splitWeight, int balanceWeight,
                     double t, TreeBuildStorage* storage)
        : storage_(storage),
          catalogue_(boundsOf(records.data(), static_cast<uint32_t>(records.size()))),
          splitWeight_(splitWeight),
          balanceWeight_(balanceWeight),
          t_(t),
          keyRounding_(projectionKeyRounding(catalogue_.bounds())) {
        // Room for as many pieces as records, so that the pool is rarely moved while it grows.
        const std::size_t count = records.size();
        pool_.records = std::move(records);
        reserveWithHeadroom(pool_.records, 2 * count);
        pool_.planes = takeStorage(storage_, &TreeBuildStorage::planes);
        reserveWithHeadroom(pool_.planes, 2 * count);
        positionOf_ = takeStorage(storage_, &TreeBuildStorage::positionOf);
        sideOf_ = takeStorage(storage_, &TreeBuildStorage::sideOf);
        for (const TreeTriangle& record : pool_.records)
            pool_.planes.push_back(catalogue_.add(record));
    }

    ~AcceleratedBuild() {
        returnStorage(storage_, &TreeBuildStorage::records, pool_.records);
        returnStorage(storage_, &TreeBuildStorage::planes, pool_.planes);
        returnStorage(storage_, &TreeBuildStorage::positionOf, positionOf_);
        returnStorage(storage_, &TreeBuildStorage::sideOf, sideOf_);
    }

    AcceleratedBuild(const AcceleratedBuild&) = delete;
    AcceleratedBuild& operator=(const AcceleratedBuild&) = delete;

    // Builds the whole tree below `root`.
    void run(TreeNode& root) {
        pending_.push_back(rootTask(root));
        // Worked from the end, front child queued before back child: the back subtree is built
        // before the front subtree, as in the straightforward build.
        while (!pending_.empty()) {
            BuildTask task = std::move(pending_.back());
            pending_.pop_back();
            buildOne(task);
        }
    }

    // Builds `root` alone; every other node waits until expand is called for it.
    void start(TreeNode& root) {
        onDemand_ = true;
        BuildTask first = rootTask(root);
        buildOne(first);
    }

    // Builds the waiting node whose pendingBuild is `pendingBuild` (its children wait in turn).
    void expand(uint32_t pendingBuild) {
        const uint32_t slot = pendingBuild - 1;
        BuildTask task = std::move(deferred_[slot]);
        deferred_[slot] = BuildTask{};
        freeSlots_.push_back(slot);
        --waiting_;
        task.node->pendingBuild = 0;
        buildOne(task);
    }

    // Whether some node still waits to be built.
    bool waiting() const { return waiting_ != 0; }

private:
    // The task's node for the choice, with the positions of its records by pool index.
    IndexedNode view(const BuildTask& task) {
        if (positionOf_.size() < pool_.records.size()) positionOf_.resize(pool_.records.size());
        for (uint32_t p = 0; p < task.ids.size(); ++p) positionOf_[task.ids[p]] = p;
        return {&pool_,
                task.ids.data(),
                static_cast<uint32_t>(task.ids.size()),
                positionOf_.data(),
                &catalogue_,
                &task.tables,
                keyRounding_};
    }

    BuildTask rootTask(TreeNode& root) {
        BuildTask first{&root, {}, {}, true};
        first.ids.resize(pool_.records.size());
        for (uint32_t i = 0; i < first.ids.size(); ++i) first.ids[i] = i;
        if (first.ids.size() >= tableRootMinimum) {
            first.keepsTables = storage_ != nullptr;
            first.tables = storage_ ? storage_->rootTables.rootTables(view(first))
                                    : solimbra::rootTables(view(first));
        }
        return first;
    }

    // A child waiting for its subtree: on the work list of a whole build, or set aside until its
    // first visit in an on-demand build.
    void queue(BuildTask task) {
        if (!onDemand_) {
            pending_.push_back(std::move(task));
            return;
        }
        uint32_t slot;
        if (freeSlots_.empty()) {
            slot = static_cast<uint32_t>(deferred_.size());
            deferred_.emplace_back();
        } else {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        }
        task.node->pendingBuild = slot + 1;
        deferred_[slot] = std::move(task);
        ++waiting_;
    }

    void buildOne(BuildTask& task) {
        TreeNode& node = *task.node;
        if (!task.bounded) {
            buildStraightforward(task);
            return;
        }
        // 1. Choose the splitter; a flat node's subtree follows without further choices.
        const SplitterChoice choice =
            chooseIndexedSplitter(view(task), splitWeight_, balanceWeight_, t_, scratch_);
        if (choice.flat) {
            buildFrontChain(node, task.ids);
            retire(task);
            return;
        }
        // 2. Take it out of the array (the last record takes its slot) and sort the rest to the
        //    two sides, cutting what crosses the plane.
        node.triangle = pool_.records[task.ids[choice.index]];
        ChildList children[2];
        distribute(node.triangle, task.ids, choice.index, children);
        // 3. Queue the children that have records, with their tables: front, then back.
        BuildTask tasks[2] = {{nullptr, std::move(children[0].ids), {}, false},
                              {nullptr, std::move(children[1].ids), {}, false}};
        for (int k = 0; k < 2; ++k) tasks[k].bounded = task.bounded && children[k].bounded;
        deriveTables(task, children, tasks);
        retire(task);
        if (!tasks[0].ids.empty()) {
            node.front = std::make_unique<TreeNode>();
            tasks[0].node = node.front.get();
            queue(std::move(tasks[0]));
        }
        if (!tasks[1].ids.empty()) {
            node.back = std::make_unique<TreeNode>();
            tasks[1].node = node.back.get();
            queue(std::move(tasks[1]));
        }
    }

    // The subtree of a flat node (splitter_choice.h): every candidate scores alike, so the first
    // record splits the node, the last takes its slot and all the others go, in order, to the
    // front child, which is flat again. The splitters therefore come in the order ids[0],
    // ids[count - 1], ids[count - 2], ..., ids[1], each node the front child of the one before.
    void buildFrontChain(TreeNode& node, const std::vector<uint32_t>& ids) {
        TreeNode* current = &node;
        current->triangle = pool_.records[ids[0]];
        for (std::size_t next = ids.size() - 1; next > 0; --next) {
            current->front = std::make_unique<TreeNode>();
            current = current->front.get();
            current->triangle = pool_.records[ids[next]];
        }
    }

    // Sorts the records but the splitter, in the order of the array after its removal, into the
    // two children (0 front, 1 back); a record that crosses the plane is cut, its trustworthy front
    // pieces going to the front child and then its back pieces to the back child. Marks where
    // every record of the node went, for the children's tables.
    void distribute(const TreeTriangle& splitter, std::vector<uint32_t>& ids, uint32_t chosen,
                    ChildList children[2]) {
        if (sideOf_.size() < pool_.records.size()) sideOf_.resize(pool_.records.size());
        sideOf_[ids[chosen]] = goneFromNode;
        ids[chosen] = ids.back();
        ids.pop_back();
        for (const uint32_t id : ids) {
            switch (classifyTriangle(splitter, pool_.records[id], t_)) {
                case BuildSide::Front: keep(children[0], 0, id); break;
                case BuildSide::Back: keep(children[1], 1, id); break;
                case BuildSide::Spanning: {
                    sideOf_[id] = goneFromNode;
                    const TriangleSplit split = splitTriangle(pool_.records[id], splitter, t_);
                    for (int k = 0; k < split.frontCount; ++k)
                        addPiece(children[0], split.pieces[k]);
                    for (int k = 0; k < split.backCount; ++k) {
                        addPiece(children[1], split.pieces[split.frontCount + k]);
                    }
                    break;
                }
            }
        }
    }

    void keep(ChildList& child, uint8_t side, uint32_t id) {
        sideOf_[id] = side;
        child.ids.push_back(id);
    }

    // Pieces whose plane is not trustworthy (slivers along the cut) are left out, as in the
    // straightforward build.
    void addPiece(ChildList& child, const TreeTriangle& piece) {
        if (!isTrustworthyPlane(piece)) return;
        const uint32_t id = static_cast<uint32_t>(pool_.records.size());
        pool_.records.push_back(piece);
        if (withinBounds(catalogue_.bounds(), piece)) {
            pool_.planes.push_back(catalogue_.add(piece));
        } else {
            pool_.planes.push_back({0, noGroup});
            child.bounded = false;
        }
        child.pieces.push_back(id);
        child.ids.push_back(id);
    }

    // The children's tables, derived from the parent's for the families among each child's
    // candidates (none for a small child or one built the straightforward way).
    void deriveTables(const BuildTask& parent, ChildList children[2], BuildTask tasks[2]) {
        bool needs[2];
        for (int k = 0; k < 2; ++k) {
            needs[k] = tasks[k].bounded && tasks[k].ids.size() > smallNodeRecords;
        }
        if ((!needs[0] && !needs[1]) || parent.tables.empty()) return;
        // Groups per family among each child's candidates.
        if (groupsOf_[0].size() < catalogue_.familyCount()) {
            for (int k = 0; k < 2; ++k) groupsOf_[k].resize(catalogue_.familyCount(), 0);
        }
        if (groupSeen_.size() < catalogue_.groupCount())
            groupSeen_.resize(catalogue_.groupCount(), 0);
        for (int k = 0; k < 2; ++k) {
            if (!needs[k]) continue;
            const uint32_t stamp = ++groupStamp_;
            uint32_t groups = 0;
            for (const uint32_t id : tasks[k].ids) {
                const CandidatePlane& plane = pool_.planes[id];
                if (plane.group == noGroup || groupSeen_[plane.group] == stamp) continue;
                groupSeen_[plane.group] = stamp;
                if (groupsOf_[k][plane.family]++ == 0) familiesSeen_[k].push_back(plane.family);
                ++groups;
            }
            // A child whose candidates form one group is mostly a face, flat or nearly so: looking
            // at its records once costs less than handing tables down to it.
            if (groups <= 1) needs[k] = false;
        }
        const std::vector<uint32_t>* pieces[2] = {&children[0].pieces, &children[1].pieces};
        for (const FamilyTable& table : parent.tables) {
            FamilyTable* targets[2] = {nullptr, nullptr};
            for (int k = 0; k < 2; ++k) {
                if (!needs[k] || groupsOf_[k][table.family] < tableGroupMinimum) continue;
                tasks[k].tables.push_back(takeSpare());
                targets[k] = &tasks[k].tables.back();
            }
            if (targets[0] || targets[1]) {
                deriveFamilyTables(pieceEntries_, catalogue_, table, pool_.records, sideOf_, pieces,
                                   targets);
            }
        }
        for (int k = 0; k < 2; ++k) {
            for (const uint32_t family : familiesSeen_[k]) groupsOf_[k][family] = 0;
            familiesSeen_[k].clear();
        }
    }

    FamilyTable takeSpare() {
        if (spare_.empty()) return {};
        FamilyTable table = std::move(spare_.back());
        spare_.pop_back();
        return table;
    }

    // A node's tables once its children have theirs: the root's go to the storage to be kept,
    // the storage's earlier ones, or the tables of any other node, to the spares.
    void retire(BuildTask& task) {
        if (task.keepsTables) storage_->rootTables.keep(task.tables);
        recycle(task.tables);
    }

    void recycle(std::vector<FamilyTable>& tables) {
        for (FamilyTable& table : tables) {
            if (spare_.size() >= spareTableLimit) break;
            spare_.push_back(std::move(table));
        }
        tables.clear();
    }

    // A subtree whose pieces left the build's bounds: the straightforward build.
    void buildStraightforward(BuildTask& task) {
        TriangleArray records;
        records.reserve(task.ids.size());
        for (const uint32_t id : task.ids) records.push_back(pool_.records[id]);
        buildNodeReference(*task.node, records, splitWeight_, balanceWeight_, t_);
    }

    TreeBuildStorage* storage_;
    RecordPool pool_;
    PlaneCatalogue catalogue_;
    int splitWeight_;
    int balanceWeight_;
    double t_;
    double keyRounding_;
    std::vector<BuildTask> pending_;
    bool onDemand_ = false;
    std::vector<BuildTask> deferred_;  // on demand: the waiting nodes' tasks, by slot
    std::vector<uint32_t> freeSlots_;
    std::size_t waiting_ = 0;
    SplitterScratch scratch_;
    PieceEntryScratch pieceEntries_;
    std::vector<uint32_t> positionOf_;  // by pool index, for the node being chosen
    std::vector<uint8_t> sideOf_;       // by pool index, for the node being distributed
    std::vector<FamilyTable> spare_;
    std::vector<uint32_t> groupsOf_[2];      // by family, while the children's tables are derived
    std::vector<uint32_t> familiesSeen_[2];  // the families counted in groupsOf_
    std::vector<uint32_t> groupSeen_;        // by group: stamp of the last child that counted it
    uint32_t groupStamp_ = 0;
};

// The storage the context keeps for tree builds, if any.
TreeBuildStorage* keptBuildStorage(const CsgContext& context) {
    return context.scratch ? &context.scratch->treeBuild : nullptr;
}

// The face records of a mesh for a tree (face_planes.h), in the storage kept for the build.
std::vector<TreeTriangle> buildRecords(const std::vector<TreeTriangle>& faces,
                                       TreeBuildStorage* storage) {
    std::vector<TreeTriangle> records = takeStorage(storage, &TreeBuildStorage::records);
    // Room for as many pieces as records too (see AcceleratedBuild), so that the pool takes this
    // storage as it is.
    reserveWithHeadroom(records, 2 * faces.size());
    records.insert(records.end(), faces.begin(), faces.end());
    return records;
}

}  // namespace

class DeferredTreeBuild : public AcceleratedBuild {
public:
    using AcceleratedBuild::AcceleratedBuild;
};

void DeferredTreeBuildDeleter::operator()(DeferredTreeBuild* build) const { delete build; }

void buildPendingNode(const ClassificationTree& tree, const TreeNode& node) {
    if (node.pendingBuild == 0 || !tree.deferred) return;
    tree.deferred->expand(node.pendingBuild);
}

TreeNode::~TreeNode() {
    std::vector<std::unique_ptr<TreeNode>> pending;
    if (back) pending.push_back(std::move(back));
    if (front) pending.push_back(std::move(front));
    while (!pending.empty()) {
        std::unique_ptr<TreeNode> node = std::move(pending.back());
        pending.pop_back();
        if (node->back) pending.push_back(std::move(node->back));
        if (node->front) pending.push_back(std::move(node->front));
        // `node` dies here without children.
    }
}

void buildNode(TreeNode& node, TriangleArray& records, int splitWeight, int balanceWeight, double t,
               AlgorithmPaths paths) {
    // Records the build never makes (anything not finite) take the straightforward path, whose
    // bounds need nothing.
    if (paths == AlgorithmPaths::Reference || !hasFiniteRecords(records)) {
        buildNodeReference(node, records, splitWeight, balanceWeight, t);
        return;
    }
    std::vector<TreeTriangle> pool = std::exchange(records, TriangleArray());
    AcceleratedBuild build(std::move(pool), splitWeight, balanceWeight, t, nullptr);
    build.run(node);
}

void buildClassificationTree(ClassificationTree& tree, const PolygonMesh& mesh,
                             const CsgContext& context) {
    buildClassificationTree(tree, faceRecords(mesh).records, context);
}

void buildClassificationTreeOnDemand(ClassificationTree& tree, const PolygonMesh& mesh,
                                     const CsgContext& context) {
    buildClassificationTreeOnDemand(tree, faceRecords(mesh).records, context);
}

void buildClassificationTree(ClassificationTree& tree, const std::vector<TreeTriangle>& faces,
                             const CsgContext& context) {
    tree = ClassificationTree();
    // The accelerated build takes the records straight into its pool (trustworthy triangles are
    // finite); tree.triangles, which the build would consume anyway, stays empty.
    if (context.paths == AlgorithmPaths::Accelerated) {
        TreeBuildStorage* storage = keptBuildStorage(context);
        std::vector<TreeTriangle> records = buildRecords(faces, storage);
        if (records.empty()) return;
        tree.root = std::make_unique<TreeNode>();
        const double tolerance = buildTolerance(context);
        AcceleratedBuild build(std::move(records), treeSplitWeight, treeBalanceWeight, tolerance,
                               storage);
        build.run(*tree.root);
        return;
    }
    tree.triangles = faces;
    if (tree.triangles.empty()) return;
    tree.root = std::make_unique<TreeNode>();
    buildNode(*tree.root, tree.triangles, treeSplitWeight, treeBalanceWeight,
              buildTolerance(context),
              AlgorithmPaths::Reference);
}

void buildClassificationTreeOnDemand(ClassificationTree& tree,
                                     const std::vector<TreeTriangle>& faces,
                                     const CsgContext& context) {
    if (context.paths == AlgorithmPaths::Reference) {
        buildClassificationTree(tree, faces, context);
        return;
    }
    tree = ClassificationTree();
    TreeBuildStorage* storage = keptBuildStorage(context);
    std::vector<TreeTriangle> records = buildRecords(faces, storage);
    if (records.empty()) return;
    tree.root = std::make_unique<TreeNode>();
    const double tolerance = buildTolerance(context);
    tree.deferred.reset(new DeferredTreeBuild(std::move(records), treeSplitWeight,
                                              treeBalanceWeight, tolerance, storage));
    tree.deferred->start(*tree.root);
    if (!tree.deferred->waiting()) tree.deferred.reset();
}

}  // namespace solimbra
