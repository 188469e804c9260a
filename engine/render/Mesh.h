#pragma once
// Mesh: vertex positions, normals, texture coordinates and triangle indices, ready to upload.
// The game's models are generated primitives (boxes, spheres, cylinders, capsules, planes,
// quads) described by a PrimitiveDescription; the GL back end only uploads the arrays.
//
// Winding: a triangle (a, b, c) is front-facing when it appears clockwise to a viewer in front
// of it, which in this left-handed world means Cross(b - a, c - a) points out of the surface,
// along the vertex normals. With our projection (no mirroring from view to clip space) the GL
// back end culls with glFrontFace(GL_CW).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Box3.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace Engine {

enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Plane, Quad };

// A generated shape and its sizes. Every shape is centred on its node's origin:
//   Box       size.x by size.y by size.z
//   Sphere    radius; segments around the vertical axis, rings from pole to pole
//   Cylinder  radius, height along y; segments around
//   Capsule   radius, full height along y including both caps (at least 2 x radius);
//             segments around, rings per cap
//   Plane     size.x by size.z in the ground plane, facing up; segments subdivisions per side
//   Quad      size.x by size.y in the x-y plane, facing -z (towards a camera looking forward)
struct PrimitiveDescription {
  PrimitiveType type = PrimitiveType::Box;
  Vec3 size = Vec3::One();
  float radius = 0.5f;
  float height = 2.0f;
  int segments = 24;
  int rings = 16;

  static PrimitiveDescription Box(const Vec3& size = Vec3::One());
  static PrimitiveDescription Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  static PrimitiveDescription Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
  static PrimitiveDescription Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
  static PrimitiveDescription Plane(const Vec2& size = Vec2(10.0f, 10.0f), int segments = 10);
  static PrimitiveDescription Quad(const Vec2& size = Vec2::One());

  // Throws ArgumentOutOfRangeError naming the first field the shape cannot be built with.
  void Validate() const;

  bool operator==(const PrimitiveDescription&) const = default;
};

class Mesh {
 public:
  Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // A new mesh holding the shape's arrays.
  static std::shared_ptr<Mesh> Generate(const PrimitiveDescription& description);
  // The one shared mesh of this shape: renderers that ask for the same shape get the same mesh,
  // so they share one upload and can be drawn instanced. Kept while someone holds it.
  static std::shared_ptr<const Mesh> Primitive(const PrimitiveDescription& description);

  // Replaces the arrays. Normals and uvs are either empty or one per position; indices come in
  // threes and stay below the vertex count. Throws ArgumentError otherwise.
  void SetData(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
               std::vector<uint32_t> indices);

  const std::vector<Vec3>& Positions() const { return positions_; }
  const std::vector<Vec3>& Normals() const { return normals_; }
  const std::vector<Vec2>& Uvs() const { return uvs_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  int VertexCount() const { return static_cast<int>(positions_.size()); }
  int IndexCount() const { return static_cast<int>(indices_.size()); }
  int TriangleCount() const { return IndexCount() / 3; }
  // Local-space box around every vertex.
  const Box3& Bounds() const { return bounds_; }

  // The shape this mesh was generated from; empty for a mesh filled by SetData.
  const std::optional<PrimitiveDescription>& Description() const { return description_; }
  // Unique for the life of the process, never 0 (instancing keys).
  uint32_t Id() const { return id_; }
  // Grows each time the arrays change, so the back end knows to upload again.
  uint32_t Version() const { return version_; }

 private:
  std::vector<Vec3> positions_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uvs_;
  std::vector<uint32_t> indices_;
  Box3 bounds_;
  std::optional<PrimitiveDescription> description_;
  uint32_t id_;
  uint32_t version_ = 0;
};

}  // namespace Engine
