/*
 * Keeps one vertex array, vertex buffer and index buffer per mesh id. Get uploads when the entry
 * is new or its version is behind the mesh's, and BindInstances then aims the instance attributes
 * at one batch's slice of the shared instance buffer. Entries hold their mesh weakly, so Purge can
 * tell which ones to free. The calls that touch GL need a current context, the destructor
 * included.
 */
#include "engine/render/gl/GlMeshCache.h"

#include "engine/render/gl/GlApi.h"

#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/gl/RenderVertices.h"
#include "engine/render/gl/GlVertexLayout.h"

namespace Engine {

namespace {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};
// Eight floats of 4 bytes with no padding; the stride and offsets given to GL in Upload rely on
// this layout.
static_assert(sizeof(MeshVertex) == 32);

constexpr GLuint INSTANCE_MODEL = 3;  // 3..6, one column each
constexpr GLuint INSTANCE_COLOR = 7;
constexpr GLuint INSTANCE_EMISSION = 8;
constexpr GLuint INSTANCE_RIM = 9;


}  // namespace

GlMeshCache::~GlMeshCache() {
  for (auto& [id, gl] : meshes_) Free(gl);
}

const GlMesh& GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
  GlMesh& gl = meshes_[mesh->Id()];
  if (gl.vertexArray == 0 || gl.version != mesh->Version()) {
    Upload(*mesh, gl);
    // A weak reference: the cache must not keep a mesh alive, or Purge would find nothing to free.
    gl.owner = mesh;
  }
  return gl;
}

void GlMeshCache::Upload(const Mesh& mesh, GlMesh& gl) {
  if (gl.vertexArray == 0) {
    glGenVertexArrays(1, &gl.vertexArray);
    glGenBuffers(1, &gl.vertexBuffer);
    glGenBuffers(1, &gl.indexBuffer);
    glBindVertexArray(gl.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
    EnableAttribute(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offsetof(MeshVertex, position));
    EnableAttribute(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    EnableAttribute(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offsetof(MeshVertex, uv));
    // Enabling and divisor are stored in the vertex array, so once is enough; the pointers change
    // with each batch and are left to BindInstances.
    for (GLuint location = INSTANCE_MODEL; location <= INSTANCE_RIM; ++location) {
      glEnableVertexAttribArray(location);
      glVertexAttribDivisor(location, 1);
    }
    // The index buffer binding is part of the vertex array, so binding the array again, here or
    // for a draw, brings it back.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
  } else {
    glBindVertexArray(gl.vertexArray);
  }

  // A mesh without normals is lit as if facing up, one without uvs samples its texture's corner.
  const auto& positions = mesh.Positions();
  const auto& normals = mesh.Normals();
  const auto& uvs = mesh.Uvs();
  std::vector<MeshVertex> vertices(positions.size());
  for (size_t i = 0; i < positions.size(); ++i)
    vertices[i] = {positions[i], normals.empty() ? Vec3::Up() : normals[i], uvs.empty() ? Vec2() : uvs[i]};
  // Unlike the index buffer, GL_ARRAY_BUFFER is not remembered by the vertex array, so a second
  // upload has to bind it again.
  glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
               mesh.Indices().data(), GL_STATIC_DRAW);
  // Unbound so that an index buffer bound later does not replace this mesh's.
  glBindVertexArray(0);
  gl.indexCount = mesh.IndexCount();
  gl.version = mesh.Version();
}

// A matrix attribute takes four locations, one per column of four floats: column 2 goes to
// location 5, 32 bytes into the model matrix.
void GlMeshCache::BindInstances(size_t byteOffset) {
  constexpr GLsizei stride = sizeof(MeshInstance);
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(INSTANCE_MODEL + column, 4, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(byteOffset + offsetof(MeshInstance, model) + column * 4 * sizeof(float)));
  glVertexAttribPointer(INSTANCE_COLOR, 4, GL_FLOAT, GL_FALSE, stride, BufferOffset(byteOffset + offsetof(MeshInstance, color)));
  glVertexAttribPointer(INSTANCE_EMISSION, 4, GL_FLOAT, GL_FALSE, stride, BufferOffset(byteOffset + offsetof(MeshInstance, emission)));
  glVertexAttribPointer(INSTANCE_RIM, 4, GL_FLOAT, GL_FALSE, stride, BufferOffset(byteOffset + offsetof(MeshInstance, rimColor)));
}

void GlMeshCache::Purge() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      Free(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

// Resetting the entry zeroes the names, so freeing it again does nothing and Upload would build it
// anew.
void GlMeshCache::Free(GlMesh& gl) {
  if (gl.vertexArray != 0) glDeleteVertexArrays(1, &gl.vertexArray);
  if (gl.vertexBuffer != 0) glDeleteBuffers(1, &gl.vertexBuffer);
  if (gl.indexBuffer != 0) glDeleteBuffers(1, &gl.indexBuffer);
  gl = {};
}

}  // namespace Engine
