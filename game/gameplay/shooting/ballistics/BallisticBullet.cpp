/*
 * Flies a bomb along a gravity arc to a random point inside the character border and damages the
 * entities around its landing. Setup plans the arc and must run before each flight; OnPhysicsStep
 * then moves the separate bomb node while the bullet's own node waits at the launch point. On
 * landing, Explode brings that node to the impact and starts a timed blast, which OnUpdate ends by
 * deactivating the bullet. isSetup_ marks a flight under way and a non-negative blastEndsAt_ a
 * blast; OnDisable clears both.
 */
#include "game/gameplay/shooting/ballistics/BallisticBullet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/ServiceLocator.h"
#include "game/gameplay/entities/Entity.h"
#include "game/gameplay/zone/IActiveGameZone.h"

namespace Corvane::Gameplay::Shooting::Bullets {

// Setup overwrites all three from its arguments, so loaded values last only until the first
// launch.
ENGINE_REFLECT(BallisticBullet) {
  type.Base<Bullet>();
  type.Field("radiusDamage", &BallisticBullet::radiusDamage_, Engine::NumberRange::NonNegative());
  type.Field("radiusPhysics", &BallisticBullet::radiusPhysics_, Engine::NumberRange::NonNegative());
  type.Field("maskDamage", &BallisticBullet::maskDamage_);
}

BallisticBullet::Arc BallisticBullet::PlanArc(const Engine::Vec3& start, const Engine::Vec3& end, float h, float g) {
  const Engine::Vec3 delta = end - start;
  // The flight is a climb to the apex plus a fall to the end point, with heights counted from the
  // start. With gravity -10, height 5 and an end 8 away in x at equal height, vUp is sqrt(100) =
  // 10, climb and fall take 1 s each, and the speed along x is 8 / 2 = 4.
  const auto velocity = [&delta](float height, float gravity) {
    const float vUp = std::sqrt(-2.0f * gravity * height);
    const float tUp = static_cast<float>(std::sqrt(static_cast<double>(-2.0f * height / gravity)));
    const float tDown = std::sqrt(2.0f * (delta.y - height) / gravity);
    const float total = tUp + tDown;
    return Engine::Vec3(delta.x / total, vUp, delta.z / total);
  };
  const auto finite = [](const Engine::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
  Arc arc{{}, g, h, false};
  // The negated test also catches NaN. A gravity of 10 becomes -10; zero, NaN and infinities give
  // FALLBACK_GRAVITY.
  if (!(g < 0.0f) || !std::isfinite(g)) {
    arc.gravity = std::isfinite(g) && g != 0.0f ? -std::fabs(g) : FALLBACK_GRAVITY;
    arc.adjusted = true;
  }
  const float lowestApex = std::max(0.0f, delta.y) + APEX_CLEARANCE;
  // With an apex below the end point, tDown would be the root of a negative number. For delta.y =
  // 3, an h of 2 is replaced by 3 + APEX_CLEARANCE.
  if (!(h > 0.0f) || !(h > delta.y) || !std::isfinite(h)) {
    arc.h = lowestApex;
    arc.adjusted = true;
  }
  arc.velocity = velocity(arc.h, arc.gravity);
  if (!finite(arc.velocity)) {  // figures so large that the sums overflow
    arc = {velocity(lowestApex, FALLBACK_GRAVITY), FALLBACK_GRAVITY, lowestApex, true};
  }
  return arc;
}

void BallisticBullet::Setup(const Engine::Vec3& launchPoint, float speed, float damage, const Engine::Vec3&,
                            std::shared_ptr<const Configuration::BallisticBulletConfig> bulletConfig,
                            const Engine::AssetRef<Engine::Template>& prefab,
                            const Engine::TemplateRef<BulletViewComponent>& bulletViewComponent, float radiusDamage,
                            float radiusPhysics, Engine::LayerSet maskDamage) {
  if (!bulletConfig) throw Engine::NullReferenceError("A ballistic bullet needs its config");
  Bullet::Setup(speed, damage, Direction());
  radiusDamage_ = radiusDamage;
  radiusPhysics_ = radiusPhysics;
  maskDamage_ = maskDamage;
  startPosition_ = launchPoint;
  isSetup_ = true;
  bulletConfig_ = std::move(bulletConfig);
  viewComponent_ = bulletViewComponent;

  BombAt(prefab, launchPoint)->SetLocalScale(bulletConfig_->BulletScale());
  movingCoefficient_ = 1.0f;

  Core::IServiceLocator* services = Core::ServiceLocator::Instance();
  if (services == nullptr) throw Engine::NullReferenceError("There is no ServiceLocator in the scene");
  auto* zone = services->GetService<IActiveGameZone>();
  if (zone == nullptr) throw Engine::NullReferenceError("The registered IActiveGameZone is gone");
  // The landing point is drawn anew at each launch; the unnamed direction argument plays no part
  // in it.
  endPosition_ = zone->GetRandomPointInsideCharacterBorder();
  const Arc arc = PlanArc(startPosition_, endPosition_, bulletConfig_->VerticalDisplacement(), bulletConfig_->Gravity());
  startingVelocity_ = arc.velocity;
  gravity_ = arc.gravity;
  // The flag lives in the config object, so bullets that share one config log this once between
  // them.
  if (arc.adjusted && !bulletConfig_->arcWarningLogged) {
    bulletConfig_->arcWarningLogged = true;
    Engine::Log::Warning(Engine::Format(
        "A ballistic bomb of '{0}' cannot reach its landing point with gravity {1} and an apex {2} above the launch "
        "point (the landing point is {3} above it): it flies with gravity {4} and an apex {5} above the launch point",
        Engine::Log::PathOf(Node()), bulletConfig_->Gravity(), bulletConfig_->VerticalDisplacement(),
        endPosition_.y - startPosition_.y, arc.gravity, arc.h));
  }
  Node()->SetPosition(startPosition_);

  ballisticView_.Show(endPosition_, startPosition_, bulletConfig_, radiusDamage_);
  // Setup runs again for each reuse of the bullet, and subscribing every time would pile up
  // handlers.
  if (!hidesViewOnDeactivate_) {
    // Whatever flight is current when the bullet goes back to its pool loses its circle.
    Deactivated.Subscribe([this](Bullet*) { ballisticView_.Deactivate(); });
    hidesViewOnDeactivate_ = true;
  }
}

Engine::SceneNode* BallisticBullet::BombAt(const Engine::AssetRef<Engine::Template>& prefab, const Engine::Vec3& launchPoint) {
  const Engine::Template* source = prefab.Get();
  Engine::SceneNode* bomb = sphereBomb_.Get();
  // The old bomb is reused only if it is not queued for destruction and came from the same
  // template.
  if (bomb != nullptr && (bomb->IsDestroyQueued() || source != bombTemplate_)) {
    GetWorld()->Destroy(bomb);
    bomb = nullptr;
  }
  if (bomb == nullptr) {
    bomb = prefab->Instantiate(launchPoint, Engine::Quat::Identity());
    sphereBomb_ = bomb;
    bombTemplate_ = source;
    return bomb;
  }
  // The last flight moved it and switched it off: back to the launch point, as made.
  bomb->SetPositionAndRotation(launchPoint, Engine::Quat::Identity());
  bomb->SetActive(true);
  return bomb;
}

void BallisticBullet::OnPhysicsStep() {
  if (!isSetup_) return;
  const float dt = Engine::Time::DeltaTime();
  // Speed stretches the time step, not the velocity, so a faster bullet runs through about the
  // same arc sooner: dt 0.02, speed 4 and coefficient 1 give 0.02 + 0.08 = 0.1. At speed 0 it
  // still flies.
  const float tau = (dt + Speed() * dt) * bulletConfig_->SimulationCoefficient();
  startingVelocity_.y += gravity_ * tau;
  const Engine::Vec3 displacement = startingVelocity_ * tau * movingCoefficient_;
  Engine::SceneNode* bomb = sphereBomb_.Get();
  const Engine::Vec3 p = (bomb != nullptr ? bomb->Position() : startPosition_) + displacement;
  ballisticView_.Update(p);
  if (bomb != nullptr) bomb->SetPosition(p);
  // Landing is looked for on the way down only: a landing point above the launch point is
  // otherwise passed on the way up.
  if (startingVelocity_.y <= 0.0f && p.y <= endPosition_.y) {
    movingCoefficient_ = 0.0f;
    Explode(p);
  }
}

void BallisticBullet::Explode(const Engine::Vec3& p) {
  // Cleared first, so no later physics step moves the bomb or explodes it again.
  isSetup_ = false;
  // Here radiusDamage_ only scales the node; who is hit depends on radiusPhysics_ and maskDamage_.
  Node()->SetLocalScale(Engine::Vec3::One() * radiusDamage_);
  Node()->SetPosition(p);
  if (Engine::SceneNode* bomb = sphereBomb_.Get()) bomb->SetActive(false);
  // The effect plays just above the planned end point, since p may have dropped below it within
  // the last step.
  if (BulletViewComponent* view = ViewComponent()) view->PlayHit(endPosition_ + Engine::Vec3(0.0f, 0.2f, 0.0f));
  blastEndsAt_ = GetWorld()->GetTime().gameTime + static_cast<double>(BLAST_VISUAL_TIME);
  Engine::PhysicsWorld::Of(*GetWorld()).SphereOverlap(p, radiusPhysics_, overlaps_, maskDamage_);
  for (Engine::Collider* collider : overlaps_) {
    if (auto* entity = collider->Node()->GetComponent<Entities::Entity>()) entity->HitDamage(*this);
  }
}

void BallisticBullet::OnUpdate() {
  // The blast visual stays BLAST_VISUAL_TIME seconds of game time.
  if (blastEndsAt_ < 0.0 || GetWorld()->GetTime().gameTime + 1e-9 < blastEndsAt_) return;
  blastEndsAt_ = -1.0;
  Node()->SetLocalScale(Engine::Vec3::One());
  Deactivate();
}

void BallisticBullet::OnDisable() {
  Bullet::OnDisable();
  // A blast cut short (the fight stopped) leaves the node at its usual size all the same.
  if (blastEndsAt_ >= 0.0) {
    blastEndsAt_ = -1.0;
    Node()->SetLocalScale(Engine::Vec3::One());
  }
  // Switched off rather than destroyed, because BombAt reuses it at the next launch.
  if (Engine::SceneNode* bomb = sphereBomb_.Get()) bomb->SetActive(false);
  ballisticView_.Deactivate();
  isSetup_ = false;
  startPosition_ = Engine::Vec3::Zero();
  endPosition_ = Engine::Vec3::Zero();
  startingVelocity_ = Engine::Vec3::Zero();
}

void BallisticBullet::OnDestroy() {
  if (Engine::SceneNode* bomb = sphereBomb_.Get()) GetWorld()->Destroy(bomb);
  sphereBomb_.Reset();
  ballisticView_.Destroy();
  Bullet::OnDestroy();
}

}  // namespace Corvane::Gameplay::Shooting::Bullets
