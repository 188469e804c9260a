/*
 * Ties a collider to its PhysicsWorld: enabling adds or switches on its entry, disabling only
 * switches it off, and destruction removes it. Setters store the new value first, then notify the
 * world if an entry exists, because the world reads the value back from the collider. Raycast
 * bypasses the world and tests the collider's current shape directly.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneNode.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BodyEntry.h"
#include "engine/physics/internal/ColliderEntry.h"

namespace Engine {

namespace {
uint64_t g_nextSerial = 1;
}

Collider::Collider() : serial_(g_nextSerial++) {}

Collider::~Collider() {
  // Disabling before destruction has only switched it off.
  if (entry_ != nullptr && physics_ != nullptr) physics_->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
  // An unchanged flag stops here, since notifying the world would attach the entry again.
  if (isTrigger_ == isTrigger) return;
  isTrigger_ = isTrigger;
  if (entry_ != nullptr) physics_->ColliderChanged(*this, true);
}

void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (entry_ != nullptr) physics_->ColliderChanged(*this, false);
}

int Collider::Layer() const { return Node()->Layer(); }

Body* Collider::AttachedBody() const {
  return entry_ != nullptr && entry_->body != nullptr ? entry_->body->physicsBody : nullptr;
}

std::optional<RayHit> Collider::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance) {
  Vec3 dir = direction.Normalized();
  // A direction that normalizes to zero points nowhere, so it counts as a miss.
  if (dir.SqrLength() == 0.0f) return std::nullopt;
  RayHit hit;
  if (!WorldShape().Raycast(origin, dir, maxDistance, hit.distance, hit.normal)) return std::nullopt;
  hit.collider = this;
  hit.point = origin + dir * hit.distance;
  return hit;
}

void Collider::OnEnable() { PhysicsWorld::Of(*GetWorld()).AddCollider(*this); }

void Collider::OnDisable() {
  if (entry_ != nullptr) physics_->SwitchOffCollider(*this);
}

}  // namespace Engine
