/*
 * Builds small meshes by hand and measures them for the unit tests. The builder keeps vertex
 * numbers equal to list positions and counts references as polygons are added, so its meshes meet
 * the numbering other code relies on. The measuring functions only read the mesh.
 */
#include "test_support.h"

#include <cmath>
#include <map>
#include <tuple>

namespace solimbra::test {

MeshVertex* MeshBuilder::vertex(double x, double y, double z, double u, double v) {
    MeshVertex* vertex = newVertex();
    // Must be read before push_back, while the size is still the position the new vertex will get.
    vertex->index = static_cast<int32_t>(mesh_->vertices.size());
    vertex->position = {x, y, z};
    vertex->u = u;
    vertex->v = v;
    mesh_->vertices.push_back(vertex);
    return vertex;
}

MeshPolygon* MeshBuilder::polygon(std::initializer_list<int> corners) {
    // The explicit vector selects the other overload. Passing the list on unchanged would call
    // this function again without end.
    return polygon(std::vector<int>(corners));
}

MeshPolygon* MeshBuilder::polygon(const std::vector<int>& corners) {
    MeshPolygon* polygon = newPolygon();
    for (int i : corners) {
        // at() throws for a number that has no vertex. A negative one becomes huge in the cast and
        // is caught as well.
        MeshVertex* vertex = mesh_->vertices.at(static_cast<std::size_t>(i));
        polygon->vertices.push_back(vertex);
        ++vertex->refCount;
    }
    mesh_->polygons.push_back(polygon);
    return polygon;
}

double signedVolume(const PolygonMesh& mesh) { return enclosedVolume(mesh); }

int unmatchedEdges(const PolygonMesh& mesh) {
    using Point = std::tuple<double, double, double>;
    // Positions and not pointers identify a corner, because a box has 24 vertices for its 8
    // corners, and neighbouring sides share none of them.
    auto key = [](const MeshVertex* v) {
        return Point{v->position.x, v->position.y, v->position.z};
    };
    std::map<std::pair<Point, Point>, int> directed;
    for (const MeshPolygon* polygon : mesh.polygons) {
        const auto& c = polygon->vertices;
        for (std::size_t i = 0; i < c.size(); ++i) {
            ++directed[{key(c[i]), key(c[(i + 1) % c.size()])}];
        }
    }
    int unmatched = 0;
    for (const auto& [edge, count] : directed) {
        const auto reverse = directed.find({edge.second, edge.first});
        const int opposite = reverse == directed.end() ? 0 : reverse->second;
        // A lone triangle yields 3, since none of its edges has a partner running the other way. A
        // closed box yields 0.
        if (count != 1 || opposite != 1) ++unmatched;
    }
    return unmatched;
}

bool allTriangles(const PolygonMesh& mesh) {
    // A mesh without polygons passes.
    for (const MeshPolygon* polygon : mesh.polygons) {
        if (polygon->vertices.size() != 3) return false;
    }
    return true;
}

}  // namespace solimbra::test
