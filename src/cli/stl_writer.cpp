// Binary STL.
#include <cmath>

#include "cli/binary_output.h"
#include "cli/mesh_writers.h"

namespace solimbra::cli {
namespace {

// The header must not start with "solid", which marks a text STL to some readers.
constexpr char kStlHeader[] = "Solimbra result, binary STL";
constexpr std::size_t kStlHeaderSize = 80;

// Unit normal of the triangle by the right-hand rule over its corner order, computed in double;
// zero for a triangle without area.
Vec3f triangleNormal(const Vec3f& p0, const Vec3f& p1, const Vec3f& p2) {
    const double ax = double{p1.x} - p0.x, ay = double{p1.y} - p0.y, az = double{p1.z} - p0.z;
    const double bx = double{p2.x} - p0.x, by = double{p2.y} - p0.y, bz = double{p2.z} - p0.z;
    const double nx = ay * bz - az * by;
    const double ny = az * bx - ax * bz;
    const double nz = ax * by - ay * bx;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(length > 0.0) || !std::isfinite(length)) return Vec3f{};
    return Vec3f{static_cast<float>(nx / length), static_cast<float>(ny / length),
                 static_cast<float>(nz / length)};
}

void appendPoint(std::string& bytes, const Vec3f& p) {
    appendFloat(bytes, p.x);
    appendFloat(bytes, p.y);
    appendFloat(bytes, p.z);
}

}  // namespace

std::string encodeStl(const OutputMesh& mesh) {
    std::string bytes(kStlHeader);
    // The checksum of the computed mesh fits the header beside the title (25 characters).
    if (!mesh.source.empty()) bytes += ", " + mesh.source;
    bytes.resize(kStlHeaderSize, ' ');
    appendUint32(bytes, static_cast<uint32_t>(mesh.triangles.size()));
    for (const auto& triangle : mesh.triangles) {
        const Vec3f& p0 = mesh.positions[triangle[0]];
        const Vec3f& p1 = mesh.positions[triangle[1]];
        const Vec3f& p2 = mesh.positions[triangle[2]];
        appendPoint(bytes, triangleNormal(p0, p1, p2));
        appendPoint(bytes, p0);
        appendPoint(bytes, p1);
        appendPoint(bytes, p2);
        appendUint16(bytes, 0);
    }
    return bytes;
}

}  // namespace solimbra::cli
