#pragma once
// GlMeshCache: the GPU copies of meshes, uploaded on first use and again whenever a mesh's
// arrays change (its Version). Keyed by mesh id; an entry whose mesh nobody holds any more is
// freed by Purge.
//
// Each mesh gets a vertex array with its vertices (locations 0 to 2: position, normal, uv) and
// indices, and the per-instance locations 3 to 9 enabled with a divisor of 1; the renderer
// points those at the frame's instance buffer before each draw (BindInstances).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Engine {

class Mesh;

struct GlMesh {
  unsigned vertexArray = 0;
  unsigned vertexBuffer = 0;
  unsigned indexBuffer = 0;
  int indexCount = 0;
  uint32_t version = 0;
  std::weak_ptr<const Mesh> owner;
};

class GlMeshCache {
 public:
  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  // Binds nothing; the returned entry is valid until the next Get or Purge.
  const GlMesh& Get(const std::shared_ptr<const Mesh>& mesh);
  // Points the per-instance attributes of the bound vertex array at `byteOffset` in the buffer
  // bound to GL_ARRAY_BUFFER (an array of MeshInstance).
  static void BindInstances(size_t byteOffset);
  void Purge();
  int Count() const { return static_cast<int>(meshes_.size()); }

 private:
  static void Upload(const Mesh& mesh, GlMesh& gl);
  static void Free(GlMesh& gl);

  std::unordered_map<uint32_t, GlMesh> meshes_;
};

}  // namespace Engine
