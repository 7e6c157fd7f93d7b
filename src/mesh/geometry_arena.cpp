#include "mesh/geometry_arena.h"

#include <deque>

namespace solimbra {
namespace {

// std::deque keeps the addresses of its elements stable while it grows at the back.
struct GeometryArena {
    std::deque<MeshVertex> vertices;
    std::deque<MeshPolygon> polygons;
    std::deque<PolygonMesh> meshes;
};

GeometryArena& arena() {
    static GeometryArena instance;
    return instance;
}

}  // namespace

MeshVertex* newVertex() { return &arena().vertices.emplace_back(); }
MeshPolygon* newPolygon() { return &arena().polygons.emplace_back(); }
PolygonMesh* newMesh() { return &arena().meshes.emplace_back(); }

void releaseGeometry() {
    GeometryArena& a = arena();
    // Swapping with empty containers returns their blocks to the allocator.
    std::deque<PolygonMesh>().swap(a.meshes);
    std::deque<MeshPolygon>().swap(a.polygons);
    std::deque<MeshVertex>().swap(a.vertices);
}

ArenaUsage geometryArenaUsage() {
    const GeometryArena& a = arena();
    return {a.vertices.size(), a.polygons.size(), a.meshes.size()};
}

}  // namespace solimbra
