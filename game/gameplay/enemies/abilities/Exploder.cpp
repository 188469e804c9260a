#include "game/gameplay/enemies/abilities/Exploder.h"

#include "engine/audio/SoundSystem.h"

#include <unordered_set>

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

void Exploder::OnStart() {
  if (!enemy_) throw Engine::NullReferenceError("The exploder has no enemy");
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
  std::unordered_set<const Engine::Body*> pushed;
  Engine::PhysicsWorld::Of(*GetWorld()).SphereOverlap(center, radius_, overlaps_, layerMask_);
  for (Engine::Collider* collider : overlaps_) {
    Engine::Body* body = collider->AttachedBody();
    if (body == nullptr || !pushed.insert(body).second) continue;
    body->SetKinematic(false);
    body->ApplyBlast(power_, center, radius_, upward_);
  }
}

}  // namespace Corvane::Gameplay::Enemies
