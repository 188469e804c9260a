#pragma once
// UiMesh: the triangles of one UI graphic in its rectangle's local space (pixels of the canvas,
// relative to the node's pivot), with texture coordinates. The renderer multiplies the positions
// by the node's local-to-world matrix and draws the triangles in the graphic's colour.
#include <cstdint>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/ui/Rect.h"

namespace Engine {

struct UiVertex {
  Vec2 position;
  Vec2 uv;
  bool operator==(const UiVertex&) const = default;
};

struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, counter-clockwise

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  bool Empty() const { return indices.empty(); }
  uint32_t AddVertex(Vec2 position, Vec2 uv) {
    vertices.push_back({position, uv});
    return static_cast<uint32_t>(vertices.size() - 1);
  }
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
  // A rectangle with the given texture region.
  void AddQuad(const Rect& r, const Rect& uv) {
    uint32_t a = AddVertex(r.Min(), uv.Min());
    uint32_t b = AddVertex({r.x + r.width, r.y}, {uv.x + uv.width, uv.y});
    uint32_t c = AddVertex(r.Max(), uv.Max());
    uint32_t d = AddVertex({r.x, r.y + r.height}, {uv.x, uv.y + uv.height});
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
  }
  // Area covered by the triangles (for tests and coverage checks).
  float Area() const {
    float sum = 0.0f;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      Vec2 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position, c = vertices[indices[i + 2]].position;
      sum += ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
  }
};

}  // namespace Engine
