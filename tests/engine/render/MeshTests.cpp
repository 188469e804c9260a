/*
 * Checks generated primitive meshes against figures worked out by hand, then the shared primitive
 * cache and hand-filled meshes. One table of shapes drives both the parameterised tests, which
 * look at counts, bounds, normals and winding, and the volume test, which integrates over the
 * triangles. Separate tests cover exact surfaces, facing, refused sizes, mesh sharing and array
 * checks. A new shape added to the table is picked up by all the table-driven tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Errors.h"
#include "engine/math/Scalar.h"
#include "engine/render/Mesh.h"

using namespace Engine;

namespace {

// The volume tolerance is a fraction of the volume, not an absolute amount, because flat facets
// cut inside a curved surface and lose a share of it. A volume of exactly zero also marks the
// shape as open, and the volume test skips it.
struct PrimitiveCase {
  const char* name;
  PrimitiveDescription description;
  int vertices;
  int indices;
  Vec3 extents;   // half size of the bounds
  float volume;   // enclosed volume; 0 for open surfaces
  float volumeTolerance;
};

// GoogleTest finds this by argument lookup and uses it when it prints a parameter, so a failure
// shows the shape's name in place of a dump of the struct's bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.name; }

constexpr float PI = Scalar::PI;

// Counts follow from the grids. The box has 6 faces of 4 vertices and 2 triangles: 24 vertices, 36
// indices. The sphere has 14 full bands and 2 pole bands, so (14 * 2 + 2) * 24 triangles, or 2160
// indices. The capsule has 18 rows, so 15 full bands and 2 pole bands, which gives 32 * 24
// triangles, or 2304 indices. Its straight part is 3 - 2 * 0.5 = 2 long, hence the cylinder term
// in the volume. The plane has 11 * 11 vertices and 10 * 10 * 6 indices.
const PrimitiveCase PRIMITIVES[] = {
    {"box", PrimitiveDescription::Box({1, 2, 3}), 24, 36, {0.5f, 1, 1.5f}, 6.0f, 1e-4f},
    // (rings + 1) x (segments + 1) vertices; the pole bands have one triangle per segment.
    {"sphere", PrimitiveDescription::Sphere(0.5f, 24, 16), 17 * 25, 6 * 24 * 15, {0.5f, 0.5f, 0.5f},
     4.0f / 3.0f * PI * 0.125f, 0.03f},
    // two side rows plus two fans of a centre and 24 rim vertices.
    {"cylinder", PrimitiveDescription::Cylinder(0.5f, 2, 24), 50 + 50, 12 * 24, {0.5f, 1, 0.5f}, PI * 0.25f * 2, 0.02f},
    {"capsule", PrimitiveDescription::Capsule(0.5f, 3, 24, 8), 18 * 25, 12 * 8 * 24, {0.5f, 1.5f, 0.5f},
     PI * 0.25f * 2 + 4.0f / 3.0f * PI * 0.125f, 0.03f},
    // a capsule no taller than its width is a sphere: the two equators become one.
    {"round capsule", PrimitiveDescription::Capsule(0.5f, 0.4f, 24, 8), 17 * 25, 6 * 24 * 15, {0.5f, 0.5f, 0.5f},
     4.0f / 3.0f * PI * 0.125f, 0.03f},
    {"plane", PrimitiveDescription::Plane({10, 6}, 10), 121, 600, {5, 0, 3}, 0, 0},
    {"quad", PrimitiveDescription::Quad({2, 1}), 4, 6, {1, 0.5f, 0}, 0, 0},
};

class PrimitiveMesh : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMesh, HasTheExpectedCountsAndBounds) {
  const PrimitiveCase& c = GetParam();
  auto mesh = Mesh::Generate(c.description);
  EXPECT_EQ(mesh->VertexCount(), c.vertices);
  EXPECT_EQ(mesh->IndexCount(), c.indices);
  // Normals and UVs run parallel to the positions, so one index must be valid in all three arrays.
  EXPECT_EQ(mesh->Normals().size(), mesh->Positions().size());
  EXPECT_EQ(mesh->Uvs().size(), mesh->Positions().size());
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(mesh->Bounds().extents[axis], c.extents[axis], 1e-4f) << "axis " << axis;
    EXPECT_NEAR(mesh->Bounds().center[axis], 0.0f, 1e-4f) << "axis " << axis;
  }
  for (const Vec2& uv : mesh->Uvs()) {
    EXPECT_GE(uv.x, 0.0f);
    EXPECT_LE(uv.x, 1.0f);
    EXPECT_GE(uv.y, 0.0f);
    EXPECT_LE(uv.y, 1.0f);
  }
}

// Normals are unit length, and every triangle winds clockwise seen from outside: its
// Cross(b - a, c - a) leans the same way as the normals of its corners. No triangle is flat.
TEST_P(PrimitiveMesh, NormalsAreUnitAndTrianglesFaceOutwards) {
  auto mesh = Mesh::Generate(GetParam().description);
  for (const Vec3& n : mesh->Normals()) ASSERT_NEAR(n.Length(), 1.0f, 1e-5f);
  const auto& p = mesh->Positions();
  const auto& n = mesh->Normals();
  const auto& idx = mesh->Indices();
  for (size_t t = 0; t < idx.size(); t += 3) {
    uint32_t a = idx[t], b = idx[t + 1], c = idx[t + 2];
    Vec3 face = Vec3::Cross(p[b] - p[a], p[c] - p[a]);
    // The cross product's length is twice the triangle's area, so a near-zero length means
    // collapsed corners. This must pass first, since a flat triangle has no direction to compare
    // with the normals.
    ASSERT_GT(face.Length(), 1e-7f) << "degenerate triangle " << t / 3;
    for (uint32_t corner : {a, b, c}) ASSERT_GT(Vec3::Dot(face, n[corner]), 0.0f) << "triangle " << t / 3;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMesh, ::testing::ValuesIn(PRIMITIVES),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in parameter
                           // names, so "round capsule" becomes "round_capsule".
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

// A closed surface wound outwards encloses a positive volume equal to the solid's (a hole or a
// flipped face would show here), and its outward areas cancel.
TEST(PrimitiveShape, ClosedShapesEncloseTheirVolume) {
  for (const PrimitiveCase& c : PRIMITIVES) {
    if (c.volume == 0.0f) continue;  // plane and quad are open
    SCOPED_TRACE(c.name);
    auto mesh = Mesh::Generate(c.description);
    const auto& p = mesh->Positions();
    const auto& idx = mesh->Indices();
    double volume = 0.0;
    Vec3 area;
    for (size_t t = 0; t < idx.size(); t += 3) {
      const Vec3 &a = p[idx[t]], &b = p[idx[t + 1]], &d = p[idx[t + 2]];
      // Each term is the signed volume of the tetrahedron between the origin and one triangle.
      // Parts outside the solid cancel, so the total is the enclosed volume and turns negative if
      // the winding is reversed.
      volume += Vec3::Dot(a, Vec3::Cross(b, d)) / 6.0;
      // Each cross product points out of its face with twice the face's area. Over a closed
      // surface the sum is zero, and a missing face leaves a remainder.
      area += Vec3::Cross(b - a, d - a);
    }
    EXPECT_NEAR(volume, c.volume, c.volume * c.volumeTolerance);
    EXPECT_NEAR(area.Length(), 0.0f, 1e-4f);
  }
}

TEST(PrimitiveShape, FlatShapesFaceTheirDocumentedWay) {
  auto plane = Mesh::Generate(PrimitiveDescription::Plane());
  for (const Vec3& n : plane->Normals()) EXPECT_EQ(n, Vec3::Up());
  auto quad = Mesh::Generate(PrimitiveDescription::Quad());
  for (const Vec3& n : quad->Normals()) EXPECT_EQ(n, Vec3::Back());
}

TEST(PrimitiveShape, RoundShapesLieOnTheirSurface) {
  auto sphere = Mesh::Generate(PrimitiveDescription::Sphere(2.0f, 12, 8));
  for (int i = 0; i < sphere->VertexCount(); ++i) {
    const Vec3& p = sphere->Positions()[i];
    ASSERT_NEAR(p.Length(), 2.0f, 1e-4f);
    // Dividing a point on a sphere of radius 2 by 2 gives the unit vector from the centre, which
    // is what the normal must be.
    ASSERT_NEAR(Vec3::Distance(sphere->Normals()[i], p / 2.0f), 0.0f, 1e-4f);
  }
  // Every capsule vertex is one radius from the axis segment, its normal pointing away from it.
  auto capsule = Mesh::Generate(PrimitiveDescription::Capsule(0.5f, 3.0f, 12, 4));
  for (int i = 0; i < capsule->VertexCount(); ++i) {
    const Vec3& p = capsule->Positions()[i];
    // With height 3 and radius 0.5 the caps are centred at y = 1 and y = -1. Clamping y to that
    // range finds the nearest axis point: a vertex at y = 1.5 maps to y = 1, one on the side keeps
    // its own y.
    Vec3 onAxis{0, Scalar::Clamp(p.y, -1.0f, 1.0f), 0};
    ASSERT_NEAR(Vec3::Distance(p, onAxis), 0.5f, 1e-4f);
    ASSERT_NEAR(Vec3::Distance(capsule->Normals()[i], (p - onAxis) / 0.5f), 0.0f, 1e-4f);
  }
}

TEST(PrimitiveShape, InvalidSizesNameTheField) {
  struct Case {
    PrimitiveDescription description;
    const char* param;
  };
  const Case cases[] = {
      {PrimitiveDescription::Box({1, 0, 1}), "size.y"},
      {PrimitiveDescription::Box({-1, 1, 1}), "size.x"},
      {PrimitiveDescription::Sphere(0.0f), "radius"},
      {PrimitiveDescription::Sphere(1.0f, 2), "segments"},
      {PrimitiveDescription::Sphere(1.0f, 8, 1), "rings"},
      {PrimitiveDescription::Cylinder(1.0f, 0.0f), "height"},
      {PrimitiveDescription::Capsule(1.0f, 2.0f, 8, 0), "rings"},
      {PrimitiveDescription::Plane({1, 1}, 0), "segments"},
      {PrimitiveDescription::Sphere(1.0f, 5000), "segments"},
      {PrimitiveDescription::Quad({0, 1}), "size.x"},
  };
  for (const Case& c : cases) {
    try {
      Mesh::Generate(c.description);
      // Reached only if nothing was thrown. An exception of another type isn't caught here and
      // fails the test by itself.
      ADD_FAILURE() << "no error for " << c.param;
    } catch (const ArgumentOutOfRangeError& e) {
      EXPECT_EQ(e.ParamName(), c.param);
    }
  }
}

TEST(SharedPrimitive, OneMeshPerShapeWhileSomeoneHoldsIt) {
  auto a = Mesh::Primitive(PrimitiveDescription::Box({1, 1, 1}));
  auto b = Mesh::Primitive(PrimitiveDescription::Box({1, 1, 1}));
  auto c = Mesh::Primitive(PrimitiveDescription::Box({2, 1, 1}));
  // Equality of shared pointers compares addresses, so this demands the very same mesh, not one
  // with equal contents.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(a->Id(), c->Id());
  ASSERT_TRUE(a->Description().has_value());
  EXPECT_EQ(*a->Description(), PrimitiveDescription::Box({1, 1, 1}));

  std::weak_ptr<const Mesh> released = c;
  // This was the only owner outside the cache, so the mesh must be freed here; a strong reference
  // in the cache would keep the weak pointer alive.
  c.reset();
  EXPECT_TRUE(released.expired()) << "the cache must not keep meshes alive";
}

TEST(CustomMesh, SetDataChecksTheArraysAndTracksChanges) {
  Mesh mesh;
  std::vector<Vec3> tri{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  // The three refusals are one normal for three vertices, an index count that isn't a multiple of
  // three, and index 3 where the last valid one is 2. Empty normals and UVs are allowed, as the
  // accepted call below shows.
  EXPECT_THROW(mesh.SetData(tri, {Vec3::Back()}, {}, {0, 1, 2}), ArgumentError);
  EXPECT_THROW(mesh.SetData(tri, {}, {}, {0, 1}), ArgumentError);
  EXPECT_THROW(mesh.SetData(tri, {}, {}, {0, 1, 3}), ArgumentError);
  EXPECT_EQ(mesh.Version(), 0u) << "a refused change changes nothing";

  mesh.SetData(tri, {}, {}, {0, 1, 2});
  EXPECT_EQ(mesh.Version(), 1u);
  EXPECT_EQ(mesh.TriangleCount(), 1);
  EXPECT_EQ(mesh.Bounds().Max(), Vec3(1, 1, 0));
  EXPECT_FALSE(mesh.Description().has_value());
}

}  // namespace
