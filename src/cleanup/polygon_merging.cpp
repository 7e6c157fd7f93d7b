// Polygon merging, one pass, accelerated.
//
// The plain pass (polygon_merging_reference.cpp) keeps its queue in the mesh's polygon list: the
// polygon at the front is tried against every polygon behind it, and a joined polygon is inserted
// right behind the front, so that it is tried next. Two things make that slow on large meshes:
// comparing every edge of the front polygon with every edge in the queue, and erasing entries from
// the front and the middle of long lists.
//
// This pass makes the same decisions in the same order with other bookkeeping. The polygons of
// the mesh at the start are entries numbered by position. The front is either the joined polygon
// made in the last turn or else the first entry still waiting; behind the front wait entries only,
// in their order, because a joined polygon goes straight to the front. So the queue is a "waiting"
// flag per entry, and the candidate search is an index over the waiting entries' edges
// (merge_candidate_index.h). The result list, a copy of the mesh's list at the start followed by
// the joined polygons, loses the first occurrence of a record at each join; it is kept as an
// "in the result" flag per entry and a list of the joined polygons.
//
// A mesh may list one record twice. Removing "the first occurrence" then takes the earliest entry
// of that record that is still in the list, so each record's removed entries form a prefix of its
// entries, in the queue and in the result alike; a cursor per record finds the next one.
#include "cleanup/polygon_merging.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>

#include "mesh/algorithm_paths.h"
#include "cleanup/corner_index.h"
#include "cleanup/merge_candidate_index.h"
#include "cleanup/merge_turn.h"
#include "cleanup/shared_edge_chains.h"
#include "mesh/geometry_arena.h"

namespace solimbra {
namespace {

// The entries of each record, ascending, with cursors to the first one still waiting and the first
// one still in the result. The (record, entry) pairs are sorted by record and then by entry, so
// each record's entries form one run, found by binary search: one allocation for the whole pass
// rather than a table node and a list per polygon.
class RecordEntries {
public:
    explicit RecordEntries(const PolygonList& polygons) {
        runs_.reserve(polygons.size());
        for (std::size_t entry = 0; entry < polygons.size(); ++entry)
            runs_.push_back({polygons[entry], entry});
        std::sort(runs_.begin(), runs_.end(), [](const Occurrence& x, const Occurrence& y) {
            const std::less<const MeshPolygon*> before;
            if (x.record != y.record) return before(x.record, y.record);
            return x.entry < y.entry;
        });
    }

    // The first entry of the record that is still waiting (the record must have one).
    std::size_t firstWaiting(const MeshPolygon* record, const MergeCandidateIndex& queue) {
        Occurrence& run = runs_[runOf(record)];
        std::size_t& at = run.waitingFrom;
        while (!queue.waiting(runs_[at].entry)) ++at;
        return runs_[at].entry;
    }

    // Takes the record's first entry that is still in the result out of it; false when none is.
    bool removeFromResult(const MeshPolygon* record, std::vector<char>& inResult) {
        const std::size_t start = runOf(record);
        if (start == runs_.size()) return false;
        std::size_t& at = runs_[start].resultFrom;
        if (at == runs_.size() || runs_[at].record != record) return false;
        inResult[runs_[at++].entry] = 0;
        return true;
    }

private:
    // One entry of a record. The first of each run also holds the run's two cursors, positions in
    // runs_ (set to the run's start on first use).
    struct Occurrence {
        const MeshPolygon* record;
        std::size_t entry;
        std::size_t waitingFrom = npos;
        std::size_t resultFrom = npos;
    };
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // The start of the record's run, runs_.size() when it has none; starts its cursors.
    std::size_t runOf(const MeshPolygon* record) {
        const auto at = std::lower_bound(
            runs_.begin(), runs_.end(), record, [](const Occurrence& x, const MeshPolygon* r) {
                return std::less<const MeshPolygon*>()(x.record, r);
            });
        if (at == runs_.end() || at->record != record) return runs_.size();
        const auto start = static_cast<std::size_t>(at - runs_.begin());
        if (at->waitingFrom == npos) at->waitingFrom = at->resultFrom = start;
        return start;
    }

    std::vector<Occurrence> runs_;
};

// The result list: entries still in it, in their order, then the joined polygons still in it.
class ResultList {
public:
    explicit ResultList(const PolygonList& polygons)
        : polygons_(polygons), inResult_(polygons.size(), 1), records_(polygons) {}

    // Takes the first occurrence of the record out of the list, if there is one.
    void removeFirst(const MeshPolygon* record) {
        if (records_.removeFromResult(record, inResult_)) return;
        // Joined records occur once; the one sought is nearly always the last.
        const auto at = std::find(joined_.rbegin(), joined_.rend(), record);
        if (at != joined_.rend()) joined_.erase(std::next(at).base());
    }
    void append(MeshPolygon* joined) { joined_.push_back(joined); }

    PolygonList list() const {
        PolygonList result;
        for (std::size_t entry = 0; entry < polygons_.size(); ++entry) {
            if (inResult_[entry]) result.push_back(polygons_[entry]);
        }
        result.insert(result.end(), joined_.begin(), joined_.end());
        return result;
    }

    RecordEntries& records() { return records_; }

private:
    const PolygonList& polygons_;
    std::vector<char> inResult_;
    RecordEntries records_;
    PolygonList joined_;
};

// joinedLoop, walking the two boundaries with corner indexes: a large polygon absorbing its
// neighbours one by one is walked in time linear rather than quadratic in its corners.
CornerList joinedLoopByIndexes(const CornerIndex& p, const MeshPolygon& q,
                               const SharedEdgeList& edges) {
    CornerList out;
    out.reserve(p.size() + q.vertices.size());
    if (!appendOpenBoundary(p, edges, out) || !appendOpenBoundary(CornerIndex(q), edges, out)) {
        return {};
    }
    if (out.size() < 3) return {};
    return out;
}

// The join that the plain choice makes, found with less work. The plain pass lists all candidates,
// drops those that do not face alike, and joins the first remaining acceptable one. Both tests
// depend on P and the candidate only, so the first candidate in search order that passes both is
// the one chosen, whatever comes after it: the candidates are searched edge by edge and tested as
// they come, and the search stops there. P's normal and corner index are made once, when the
// first candidate turns up.
MergeJoin firstJoin(const MeshPolygon& p, MergeCandidateIndex& queue, PolygonList& candidates) {
    std::optional<CornerIndex> index;
    Vec3d pNormal;
    for (std::size_t i = 0; i < p.vertices.size(); ++i) {
        candidates.clear();
        queue.appendEdgeCandidates(p, i, candidates);
        if (candidates.empty()) continue;
        if (!index) {
            index.emplace(p);
            pNormal = newellNormal(p);
        }
        for (MeshPolygon* q : candidates) {
            if (!facesAlike(*index, pNormal, *q)) continue;
            const SharedEdgeList edges = sharedEdges(*index, *q);
            if (!acceptable(*index, *q, edges)) continue;
            CornerList loop = joinedLoopByIndexes(*index, *q, edges);
            if (loop.empty()) return {};
            return {q, std::move(loop)};
        }
    }
    return {};
}

}  // namespace

int mergePolygons(PolygonMesh& mesh, AlgorithmPaths paths) {
    if (paths == AlgorithmPaths::Reference) return mergePolygonsReference(mesh);
    const PolygonList entries = mesh.polygons;
    MergeCandidateIndex queue(entries, medianEdgeExtent(entries));
    ResultList result(entries);
    MeshPolygon* joinedFront = nullptr;  // the polygon joined in the last turn, tried next
    std::size_t nextEntry = 0;
    PolygonList candidates;
    while (true) {
        // 1. The front: the polygon just joined, else the first waiting entry, which leaves the
        //    queue now (it is no candidate of its own turn).
        MeshPolygon* p = joinedFront;
        const bool joinedInThisPass = p != nullptr;
        joinedFront = nullptr;
        if (!p) {
            while (nextEntry < entries.size() && !queue.waiting(nextEntry)) ++nextEntry;
            if (nextEntry == entries.size()) break;
            p = entries[nextEntry];
            queue.remove(nextEntry);
        }
        // 2. Mark it as tried.
        markCorners(*p);
        // 3. The first neighbour in P's plane, facing its way, joined along one open chain.
        MergeJoin joined = firstJoin(*p, queue, candidates);
        if (!joined.partner) continue;
        // 4. The joined polygon replaces both partners in the result and is tried next; the
        //    partner leaves the queue.
        MeshPolygon* r = newPolygon();
        r->vertices = std::move(joined.loop);
        result.removeFirst(p);
        result.removeFirst(joined.partner);
        result.append(r);
        queue.remove(result.records().firstWaiting(joined.partner, queue));
        joinedFront = r;
        // A polygon joined in this pass and joined again is referenced by nothing any more: its
        // corners go back to the heap now rather than at the arena's release, so that a face
        // merged from thousands of pieces does not hold every loop it passed through.
        if (joinedInThisPass) CornerList().swap(p->vertices);
    }
    mesh.polygons = result.list();
    return 0;
}

}  // namespace solimbra
