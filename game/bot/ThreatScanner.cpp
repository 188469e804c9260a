/*
 * Rebuilds the bot's lists of threats and enemy positions on every scan. Plain bullets and active
 * enemies go through Track, which finds the node in the previous scan's sorted sightings, derives
 * a velocity and appends a new sighting; strikes and ballistic bombs bypass it and keep zero
 * velocity. Sorting and swapping the new sightings comes last, because the next scan finds them by
 * binary search.
 */
#include "game/bot/ThreatScanner.h"

#include <algorithm>
#include <utility>

#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "game/chunks/IFlow.h"
#include "game/gameplay/character/Character.h"
#include "game/gameplay/enemies/Enemy.h"
#include "game/gameplay/enemies/abilities/DelayDamagerComponent.h"
#include "game/gameplay/levels/Chapter.h"
#include "game/gameplay/shooting/ballistics/BallisticBullet.h"
#include "game/gameplay/shooting/bullets/Bullet.h"
#include "game/gameplay/shooting/bullets/BulletsManager.h"

namespace Corvane::Bot {

namespace {

using Gameplay::Enemies::DelayDamagerComponent;
using Gameplay::Shooting::Bullets::BallisticBullet;
using Gameplay::Shooting::Bullets::Bullet;
using Gameplay::Shooting::Bullets::BulletsManager;

// The sort in Scan and the search in Track must share this order, or lookups would miss. A reused
// index with another generation is a different key.
bool Before(const Engine::ObjectId& a, const Engine::ObjectId& b) {
  return a.index != b.index ? a.index < b.index : a.generation < b.generation;
}

Threat StrikeThreat(const DelayDamagerComponent& strike) {
  Threat t;
  t.position = strike.Node()->Position();
  t.radius = strike.RadiusPhysics() > 0.0f ? strike.RadiusPhysics() : ThreatScanner::BOMB_RADIUS;
  // A delay of 1.5 with 0.4 elapsed leaves 1.1 seconds. An overdue strike is held at 0, since a
  // negative value would mean "unknown" and threaten the whole look-ahead.
  t.timeLeft = std::max(0.0f, strike.Delay() - strike.CurrentTime());
  return t;
}

}  // namespace

void ThreatScanner::Clear() {
  sightings_.clear();
  nextSightings_.clear();
  threats_.clear();
  enemies_.clear();
  waitingEnemies_.clear();
}

Engine::Vec3 ThreatScanner::Track(Engine::SceneNode* node, const Engine::Vec3& position, float dt) {
  Engine::Vec3 velocity;
  const Engine::ObjectId id = node->Id();
  auto s = std::lower_bound(sightings_.begin(), sightings_.end(), id,
                            [](const Sighting& a, const Engine::ObjectId& b) { return Before(a.node, b); });
  // The search returns the first sighting not below id, which may belong to another node, so
  // equality is checked too.
  if (s != sightings_.end() && s->node == id) {
    if (dt > 0.0f) {
      const Engine::Vec3 v = (position - s->position) / dt;
      // With dt 0.02, a move of 1 unit gives 50 and is kept; 2 units give 100, over the limit, and
      // count as standing still. The length is tested before y is dropped, so vertical motion
      // counts towards the limit.
      velocity = v.Length() <= MAX_TRACKED_SPEED ? Engine::Vec3{v.x, 0.0f, v.z} : Engine::Vec3::Zero();
    } else {
      velocity = s->velocity;  // a paused frame says nothing about motion
    }
  }
  nextSightings_.push_back({id, position, velocity});
  return velocity;
}

void ThreatScanner::ScanBulletsUnder(const Engine::SceneNode* root, int ownLayer, float dt) {
  for (Engine::SceneNode* node : root->Children()) {
    if (!node->IsActiveInTree() || node->IsDestroyQueued()) continue;
    // Nearly everything here is a bolt; a strike (never a bolt) is looked for only otherwise.
    const Bullet* bullet = node->GetComponent<Bullet>();
    if (bullet == nullptr) {
      if (const auto* strike = node->GetComponent<DelayDamagerComponent>()) threats_.push_back(StrikeThreat(*strike));
      continue;
    }
    if (bullet->CurrentMask() == ownLayer) continue;
    if (const auto* bomb = dynamic_cast<const BallisticBullet*>(bullet)) {
      // The bomb's node waits at the launcher; what matters is where it comes down.
      if (!bomb->IsSetup()) continue;
      Threat t;
      t.position = bomb->EndPosition();
      t.radius = BOMB_RADIUS;
      // timeLeft stays at -1 here, so the landing circle counts as dangerous for the whole
      // look-ahead.
      threats_.push_back(t);
      continue;
    }
    Threat t;
    t.position = node->Position();
    t.velocity = Track(node, t.position, dt);
    t.radius = BULLET_RADIUS;
    threats_.push_back(t);
  }
}

void ThreatScanner::Scan(const Engine::World& world, const Gameplay::Characters::Character& character,
                         const ChunksSystem::IFlow* flow, float dt) {
  threats_.clear();
  enemies_.clear();
  waitingEnemies_.clear();
  nextSightings_.clear();

  const int ownLayer = character.Node()->Layer();
  const BulletsManager* bullets = BulletsManager::Instance();
  const Engine::SceneNode* bulletsRoot = bullets != nullptr ? bullets->ParticleRoot() : nullptr;
  if (bulletsRoot != nullptr) ScanBulletsUnder(bulletsRoot, ownLayer, dt);

  // Strikes are made at the top of the scene.
  for (const Engine::SceneNode* root : world.Roots()) {
    // The bullets root was already scanned through its children. For the other roots only the root
    // node itself is checked, not its descendants.
    if (root == bulletsRoot || !root->IsActiveInTree() || root->IsDestroyQueued()) continue;
    if (const auto* strike = root->GetComponent<DelayDamagerComponent>()) threats_.push_back(StrikeThreat(*strike));
  }

  if (flow != nullptr) {
    for (const auto& chunk : flow->Chunks()) {
      const auto* chapter = dynamic_cast<const Gameplay::LevelSystem::Chapter*>(chunk.Get());
      if (chapter == nullptr) continue;
      for (const auto& ref : chapter->AllEnemies()) {
        Gameplay::Enemies::Enemy* enemy = ref.Get();
        if (enemy == nullptr || enemy->ThisTransform() == nullptr || !enemy->Node()->IsActiveInTree()) continue;
        const Engine::Vec3 p = enemy->Position();
        // A waiting enemy gets neither a threat nor a sighting, so its first active frame starts
        // with zero velocity.
        if (!enemy->IsActive()) {
          waitingEnemies_.push_back(p);
          continue;
        }
        enemies_.push_back(p);
        Threat t;
        t.position = p;
        t.velocity = Track(enemy->Node(), p, dt);
        t.radius = ENEMY_RADIUS;
        threats_.push_back(t);
      }
    }
  }
  std::sort(nextSightings_.begin(), nextSightings_.end(),
            [](const Sighting& a, const Sighting& b) { return Before(a.node, b.node); });
  // A node not tracked in this scan drops out here and starts from zero velocity if it returns.
  std::swap(sightings_, nextSightings_);
}

}  // namespace Corvane::Bot
