#include "game/gameplay/enemies/abilities/Exploder.h"

#include "engine/audio/SoundSystem.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Body.h"

namespace Corvane::Gameplay::Enemies {

ENGINE_REFLECT(Exploder) {
  type.Field("enemy", &Exploder::enemy_);
  type.Field("centerExplosion", &Exploder::centerExplosion_);
  type.Field("radius", &Exploder::radius_, Engine::NumberRange::NonNegative());
  type.Field("power", &Exploder::power_);
  type.Field("upward", &Exploder::upward_);
  type.Field("layerMask", &Exploder::layerMask_);
  type.Field("isExposition", &Exploder::isExposition_);
  type.Field("explosionSound", &Exploder::explosionSound_);
}

void Exploder::OnCreate() {
  // Subscribed as the enemy is made, not in the frame it first fights: the chapter's death
  // handler, the only other one, just takes the enemy off its list.
  Listen();
  pushed_.reserve(8);
  overlaps_.reserve(32);  // the blast's query fills it in the fight
}

void Exploder::OnStart() {
  Listen();  // an enemy given after the exploder was made
  if (!enemy_) throw Engine::NullReferenceError("The exploder has no enemy");
}

void Exploder::Listen() {
  if (listening_ || !enemy_) return;
  listening_ = true;
  Engine::Ref<Exploder> self(this);
  enemy_->Died.Subscribe([self] {
    if (Exploder* exploder = self.Get()) exploder->Explosion();
  });
}

void Exploder::OnUpdate() {
  if (!isExposition_) return;
  Explosion();
  isExposition_ = false;
}

void Exploder::Explosion() {
  if (!centerExplosion_) throw Engine::NullReferenceError("The exploder has no centerExplosion");
  const Engine::Vec3 center = centerExplosion_->Position();
  Engine::Sounds::At(*this, explosionSound_, center);
  pushed_.clear();  // each body once, however many of its colliders are in range
  Engine::PhysicsWorld::Of(*GetWorld()).SphereOverlap(center, radius_, overlaps_, layerMask_);
  for (Engine::Collider* collider : overlaps_) {
    Engine::Body* body = collider->AttachedBody();
    if (body == nullptr || std::find(pushed_.begin(), pushed_.end(), body) != pushed_.end()) continue;
    pushed_.push_back(body);
    body->SetKinematic(false);
    body->ApplyBlast(power_, center, radius_, upward_);
  }
}

}  // namespace Corvane::Gameplay::Enemies
