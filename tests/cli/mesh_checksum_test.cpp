/*
 * Pins the checksum that identifies a computed mesh: first the hash on known strings, then the
 * value for one box and for no mesh at all. After that, small changes to the box must each give a
 * different checksum.
 */
#include "cli/mesh_checksum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "render/primitive_tables.h"

namespace solimbra::cli {
namespace {

TEST(MeshChecksumTest, Fnv1a64MatchesThePublishedValues) {
    EXPECT_EQ(fnv1a64(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(fnv1a64("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(fnv1a64("foobar"), 0x85944171f73967e8ull);
    // The second argument is the hash so far, so hashing in pieces equals hashing the joined text.
    EXPECT_EQ(fnv1a64("bar", fnv1a64("foo")), fnv1a64("foobar"));
}

TEST(MeshChecksumTest, PinsTheExactBytesOfTheMesh) {
    const RenderMesh box = boxTables(100.0f, 100.0f, 100.0f);
    // The same value on every compiler and machine: the regression corpus depends on it.
    EXPECT_EQ(meshChecksum(box), "fnv1a64:066d8deaafe30e79");
    // An absent mesh has a checksum of its own instead of being an error.
    EXPECT_EQ(meshChecksum(std::nullopt), "fnv1a64:a8c7f832281a39c5");

    struct Case {
        const char* why;
        void (*change)(RenderMesh&);
    };
    const Case cases[] = {
        {"a position's last bit",
         [](RenderMesh& m) {
             // nextafter steps to the neighbouring float, the smallest change a position can have.
             m.vertices[3].position[1] = std::nextafter(m.vertices[3].position[1], 1e9f);
         }},
        {"a zero's sign",
         [](RenderMesh& m) { m.vertices[0].normal[0] = -m.vertices[0].normal[0]; }},
        {"a texture coordinate", [](RenderMesh& m) { m.vertices[5].v += 0.5f; }},
        {"two corners swapped", [](RenderMesh& m) { std::swap(m.indices[0], m.indices[1]); }},
        {"a vertex no face uses", [](RenderMesh& m) { m.vertices.push_back(RenderVertex{}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh copy for each case keeps the changes from adding up.
        RenderMesh changed = box;
        c.change(changed);
        EXPECT_NE(meshChecksum(changed), meshChecksum(box));
    }
}

}  // namespace
}  // namespace solimbra::cli
