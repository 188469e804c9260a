#include "engine/render/MeshView.h"

#include <cmath>

#include "engine/core/SceneNode.h"

namespace Engine {

MeshView::~MeshView() {
  if (registration_.system != nullptr) registration_.system->Remove(this);
}

void MeshView::OnEnable() { RenderSystem::For(*GetWorld()).Add(this); }

void MeshView::OnDisable() {
  if (registration_.system != nullptr) registration_.system->Remove(this);
}

uint64_t MeshView::InstancingKey() const {
  if (mesh == nullptr || material == nullptr) return 0;
  return (static_cast<uint64_t>(mesh->Id()) << 32) | material->Id();
}

Box3 MeshView::WorldBounds() const {
  const Mat4& m = Node()->LocalToWorld();
  if (mesh == nullptr) return Box3(m.GetTranslation(), Vec3::Zero());
  // The box of the transformed box: centre moves with the matrix, each world half-extent sums
  // the local half-extents weighted by the absolute matrix entries.
  const Box3& local = mesh->Bounds();
  Vec3 center = m.TransformPoint(local.center);
  Vec3 e = local.extents;
  Vec3 extents;
  for (int row = 0; row < 3; ++row)
    extents[row] = std::fabs(m.At(row, 0)) * e.x + std::fabs(m.At(row, 1)) * e.y + std::fabs(m.At(row, 2)) * e.z;
  Box3 box;
  box.center = center;
  box.extents = extents;
  return box;
}

}  // namespace Engine
