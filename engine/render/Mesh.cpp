#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/math/Scalar.h"

namespace Engine {

namespace {

uint32_t g_lastMeshId = 0;
constexpr int MAX_SEGMENTS = 1024;

void RequirePositive(float value, const char* name) {
  if (!(value > 0.0f)) throw ArgumentOutOfRangeError(name, std::string("The mesh's ") + name + " must be greater than 0.");
}

void RequireCount(int value, int minimum, const char* name) {
  if (value < minimum || value > MAX_SEGMENTS)
    throw ArgumentOutOfRangeError(name, std::string("The mesh's ") + name + " must be between " +
                                            std::to_string(minimum) + " and " + std::to_string(MAX_SEGMENTS) + ".");
}

// Collects the arrays of one shape. Every face is emitted so that Cross(b - a, c - a) of each
// triangle points along its normals (see the winding note in Mesh.h).
struct Builder {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;

  uint32_t AddVertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
    positions.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<uint32_t>(positions.size() - 1);
  }
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
  }

  // A flat rectangle centred on `center`, spanning `right` and `up` (full lengths) as seen by a
  // viewer in front of it, split into segU x segV cells. For a viewer looking at the face,
  // Cross(right, up) points away from them, which is -normal.
  void AddGrid(const Vec3& center, const Vec3& right, const Vec3& up, const Vec3& normal, int segU, int segV) {
    uint32_t base = static_cast<uint32_t>(positions.size());
    for (int t = 0; t <= segV; ++t) {
      for (int s = 0; s <= segU; ++s) {
        float u = static_cast<float>(s) / segU;
        float v = static_cast<float>(t) / segV;
        AddVertex(center + right * (u - 0.5f) + up * (v - 0.5f), normal, {u, v});
      }
    }
    auto at = [&](int s, int t) { return base + static_cast<uint32_t>(t * (segU + 1) + s); };
    for (int t = 0; t < segV; ++t) {
      for (int s = 0; s < segU; ++s) {
        // bottom-left, top-left, top-right, bottom-right: clockwise for the viewer.
        uint32_t bl = at(s, t), tl = at(s, t + 1), tr = at(s + 1, t + 1), br = at(s + 1, t);
        AddTriangle(bl, tl, tr);
        AddTriangle(bl, tr, br);
      }
    }
  }

  // One ring of a surface of revolution about y: its height, its distance from the axis, the
  // vertical and radial parts of its normal and its texture row. A pole ring has radius 0.
  struct Ring {
    float y;
    float radius;
    float normalY;
    float normalRadial;
    float v;
    bool pole;
  };

  // Rings from top to bottom joined into bands. The angle phi turns from +z towards +x, so seen
  // from outside the columns run right to left; u runs the other way to keep textures unmirrored.
  void AddRevolution(const std::vector<Ring>& rings, int segments) {
    uint32_t base = static_cast<uint32_t>(positions.size());
    for (const Ring& ring : rings) {
      for (int j = 0; j <= segments; ++j) {
        float phi = 2.0f * Scalar::PI * static_cast<float>(j) / segments;
        float sx = std::sin(phi), cz = std::cos(phi);
        if (j == segments) sx = 0.0f, cz = 1.0f;  // close the seam exactly
        float radius = ring.pole ? 0.0f : ring.radius;
        float radial = ring.pole ? 0.0f : ring.normalRadial;
        AddVertex({radius * sx, ring.y, radius * cz}, Vec3(radial * sx, ring.normalY, radial * cz).Normalized(),
                  {1.0f - static_cast<float>(j) / segments, ring.v});
      }
    }
    auto at = [&](size_t i, int j) { return base + static_cast<uint32_t>(i * (segments + 1) + j); };
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
      for (int j = 0; j < segments; ++j) {
        // Seen from outside: row i is above row i + 1, column j + 1 left of column j.
        uint32_t tl = at(i, j + 1), tr = at(i, j), br = at(i + 1, j), bl = at(i + 1, j + 1);
        if (!rings[i].pole) AddTriangle(bl, tl, tr);
        if (!rings[i + 1].pole) AddTriangle(bl, tr, br);
      }
    }
  }

  // A flat disc at height y facing up (facingUp) or down, as a fan around its centre.
  void AddDisc(float y, float radius, bool facingUp, int segments) {
    Vec3 normal = facingUp ? Vec3::Up() : Vec3::Down();
    uint32_t center = AddVertex({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
    for (int j = 0; j < segments; ++j) {
      float phi = 2.0f * Scalar::PI * static_cast<float>(j) / segments;
      float sx = std::sin(phi), cz = std::cos(phi);
      AddVertex({radius * sx, y, radius * cz}, normal, {0.5f + 0.5f * sx, 0.5f + 0.5f * (facingUp ? cz : -cz)});
    }
    for (int j = 0; j < segments; ++j) {
      uint32_t a = center + 1 + static_cast<uint32_t>(j);
      uint32_t b = center + 1 + static_cast<uint32_t>((j + 1) % segments);
      // Going from rim j to rim j + 1 turns from +z towards +x: clockwise seen from above.
      if (facingUp)
        AddTriangle(center, a, b);
      else
        AddTriangle(center, b, a);
    }
  }
};

void BuildBox(Builder& b, const Vec3& size) {
  Vec3 h = size * 0.5f;
  Vec3 x{size.x, 0, 0}, y{0, size.y, 0}, z{0, 0, size.z};
  b.AddGrid({0, 0, -h.z}, x, y, Vec3::Back(), 1, 1);     // front, facing a camera looking forward
  b.AddGrid({0, 0, h.z}, -x, y, Vec3::Forward(), 1, 1);  // back
  b.AddGrid({h.x, 0, 0}, z, y, Vec3::Right(), 1, 1);
  b.AddGrid({-h.x, 0, 0}, -z, y, Vec3::Left(), 1, 1);
  b.AddGrid({0, h.y, 0}, x, z, Vec3::Up(), 1, 1);
  b.AddGrid({0, -h.y, 0}, x, -z, Vec3::Down(), 1, 1);
}

void BuildSphere(Builder& b, float radius, int segments, int ringCount) {
  std::vector<Builder::Ring> rings;
  for (int i = 0; i <= ringCount; ++i) {
    float theta = Scalar::PI * static_cast<float>(i) / ringCount;
    float c = i == 0 ? 1.0f : (i == ringCount ? -1.0f : std::cos(theta));
    float s = (i == 0 || i == ringCount) ? 0.0f : std::sin(theta);
    rings.push_back({radius * c, radius * s, c, s, 1.0f - static_cast<float>(i) / ringCount, i == 0 || i == ringCount});
  }
  b.AddRevolution(rings, segments);
}

void BuildCylinder(Builder& b, float radius, float height, int segments) {
  float h = height * 0.5f;
  b.AddRevolution({{h, radius, 0, 1, 1, false}, {-h, radius, 0, 1, 0, false}}, segments);
  b.AddDisc(h, radius, true, segments);
  b.AddDisc(-h, radius, false, segments);
}

void BuildCapsule(Builder& b, float radius, float height, int segments, int capRings) {
  float total = std::max(height, 2.0f * radius);
  float half = total * 0.5f - radius;  // half the straight part
  std::vector<Builder::Ring> rings;
  auto add = [&](float center, float theta, bool pole) {
    float c = std::cos(theta), s = std::sin(theta);
    float y = center + radius * c;
    rings.push_back({y, radius * s, c, s, (y + total * 0.5f) / total, pole});
  };
  for (int i = 0; i <= capRings; ++i) add(half, 0.5f * Scalar::PI * static_cast<float>(i) / capRings, i == 0);
  // Without a straight part the two equators coincide: share one.
  for (int i = half > 0.0f ? 0 : 1; i <= capRings; ++i)
    add(-half, 0.5f * Scalar::PI * (1.0f + static_cast<float>(i) / capRings), i == capRings);
  b.AddRevolution(rings, segments);
}

}  // namespace

// --- PrimitiveDescription ---------------------------------------------------------------------

PrimitiveDescription PrimitiveDescription::Box(const Vec3& size) {
  PrimitiveDescription d;
  d.type = PrimitiveType::Box;
  d.size = size;
  return d;
}

PrimitiveDescription PrimitiveDescription::Sphere(float radius, int segments, int rings) {
  PrimitiveDescription d;
  d.type = PrimitiveType::Sphere;
  d.radius = radius;
  d.segments = segments;
  d.rings = rings;
  return d;
}

PrimitiveDescription PrimitiveDescription::Cylinder(float radius, float height, int segments) {
  PrimitiveDescription d;
  d.type = PrimitiveType::Cylinder;
  d.radius = radius;
  d.height = height;
  d.segments = segments;
  return d;
}

PrimitiveDescription PrimitiveDescription::Capsule(float radius, float height, int segments, int rings) {
  PrimitiveDescription d;
  d.type = PrimitiveType::Capsule;
  d.radius = radius;
  d.height = height;
  d.segments = segments;
  d.rings = rings;
  return d;
}

PrimitiveDescription PrimitiveDescription::Plane(const Vec2& size, int segments) {
  PrimitiveDescription d;
  d.type = PrimitiveType::Plane;
  d.size = {size.x, 0.0f, size.y};
  d.segments = segments;
  return d;
}

PrimitiveDescription PrimitiveDescription::Quad(const Vec2& size) {
  PrimitiveDescription d;
  d.type = PrimitiveType::Quad;
  d.size = {size.x, size.y, 0.0f};
  return d;
}

void PrimitiveDescription::Validate() const {
  switch (type) {
    case PrimitiveType::Box:
      RequirePositive(size.x, "size.x");
      RequirePositive(size.y, "size.y");
      RequirePositive(size.z, "size.z");
      break;
    case PrimitiveType::Sphere:
      RequirePositive(radius, "radius");
      RequireCount(segments, 3, "segments");
      RequireCount(rings, 2, "rings");
      break;
    case PrimitiveType::Cylinder:
      RequirePositive(radius, "radius");
      RequirePositive(height, "height");
      RequireCount(segments, 3, "segments");
      break;
    case PrimitiveType::Capsule:
      RequirePositive(radius, "radius");
      RequireCount(segments, 3, "segments");
      RequireCount(rings, 1, "rings");
      break;
    case PrimitiveType::Plane:
      RequirePositive(size.x, "size.x");
      RequirePositive(size.z, "size.z");
      RequireCount(segments, 1, "segments");
      break;
    case PrimitiveType::Quad:
      RequirePositive(size.x, "size.x");
      RequirePositive(size.y, "size.y");
      break;
    default:
      throw ArgumentOutOfRangeError("type", "Unknown primitive type.");
  }
}

// --- Mesh --------------------------------------------------------------------------------------

Mesh::Mesh() : id_(++g_lastMeshId) {}

std::shared_ptr<Mesh> Mesh::Generate(const PrimitiveDescription& d) {
  d.Validate();
  Builder b;
  switch (d.type) {
    case PrimitiveType::Box: BuildBox(b, d.size); break;
    case PrimitiveType::Sphere: BuildSphere(b, d.radius, d.segments, d.rings); break;
    case PrimitiveType::Cylinder: BuildCylinder(b, d.radius, d.height, d.segments); break;
    case PrimitiveType::Capsule: BuildCapsule(b, d.radius, d.height, d.segments, d.rings); break;
    case PrimitiveType::Plane: b.AddGrid({}, {d.size.x, 0, 0}, {0, 0, d.size.z}, Vec3::Up(), d.segments, d.segments); break;
    case PrimitiveType::Quad: b.AddGrid({}, {d.size.x, 0, 0}, {0, d.size.y, 0}, Vec3::Back(), 1, 1); break;
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->SetData(std::move(b.positions), std::move(b.normals), std::move(b.uvs), std::move(b.indices));
  mesh->description_ = d;
  return mesh;
}

std::shared_ptr<const Mesh> Mesh::Primitive(const PrimitiveDescription& description) {
  // Main thread only, like the rest of the scene.
  static std::vector<std::pair<PrimitiveDescription, std::weak_ptr<const Mesh>>> cache;
  for (const auto& [key, weak] : cache)
    if (key == description)
      if (auto mesh = weak.lock()) return mesh;
  std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
  std::shared_ptr<const Mesh> mesh = Generate(description);
  cache.emplace_back(description, mesh);
  return mesh;
}

void Mesh::SetData(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
                   std::vector<uint32_t> indices) {
  if (!normals.empty() && normals.size() != positions.size())
    throw ArgumentError("A mesh needs one normal per vertex (or none).");
  if (!uvs.empty() && uvs.size() != positions.size())
    throw ArgumentError("A mesh needs one texture coordinate per vertex (or none).");
  if (indices.size() % 3 != 0) throw ArgumentError("A mesh's indices must come in threes, one triple per triangle.");
  for (uint32_t index : indices)
    if (index >= positions.size())
      throw ArgumentError("Mesh index " + std::to_string(index) + " is past the last of " +
                          std::to_string(positions.size()) + " vertices.");
  positions_ = std::move(positions);
  normals_ = std::move(normals);
  uvs_ = std::move(uvs);
  indices_ = std::move(indices);
  bounds_ = Box3();
  if (!positions_.empty()) {
    Vec3 lo = positions_.front(), hi = positions_.front();
    for (const Vec3& p : positions_) {
      lo = Vec3::Min(lo, p);
      hi = Vec3::Max(hi, p);
    }
    bounds_ = Box3::FromMinMax(lo, hi);
  }
  description_.reset();
  ++version_;
}

}  // namespace Engine
