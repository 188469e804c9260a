#pragma once
// ThreatScanner: what the autoplay bot sees of a running level each frame, read from the scene
// the way the game itself keeps it — the other side's bullets and bombs under the bullets root,
// the delayed strikes (their own top-level nodes), and the living enemies of the live chapters.
// Bullets do not tell their direction, so a bullet's velocity is measured from where its node
// was the frame before; a bullet seen for the first time (or just taken from its pool and put
// somewhere else) counts as standing still for that one frame.
//
// Everything is listed in scene order, never by address, so a seeded run sees the same threats
// in the same order every time.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "game/bot/Steering.h"

namespace Engine {
class SceneNode;
class World;
}  // namespace Engine
namespace Corvane::ChunksSystem {
class IFlow;
}
namespace Corvane::Gameplay::Characters {
class Character;
}

namespace Corvane::Bot {

class ThreatScanner {
 public:
  // Hit radii (centre distance to the character) of what the bot dodges.
  static constexpr float BULLET_RADIUS = 0.6f;
  static constexpr float ENEMY_RADIUS = 1.4f;
  // A bomb's landing circle when its size is not known to the bot.
  static constexpr float BOMB_RADIUS = 2.0f;
  // A tracked node moving faster than this between two frames was moved, not flown: a pooled
  // bullet fired again.
  static constexpr float MAX_TRACKED_SPEED = 80.0f;

  // Looks at the world once a frame. `flow` is the level's chapter stream (may be null), `dt`
  // the frame's game time (0 while the level is paused: velocities are then kept).
  void Scan(const Engine::World& world, const Gameplay::Characters::Character& character, const ChunksSystem::IFlow* flow,
            float dt);
  // Forgets what was tracked (a new level).
  void Clear();

  const std::vector<Threat>& Threats() const { return threats_; }
  // The active enemies' positions, in chapter and listing order.
  const std::vector<Engine::Vec3>& Enemies() const { return enemies_; }
  // The living enemies not yet activated (what lies ahead when nothing fights yet).
  const std::vector<Engine::Vec3>& WaitingEnemies() const { return waitingEnemies_; }

  // The velocity of `node` now at `position`, from its previous sighting; records the sighting.
  Engine::Vec3 Track(Engine::SceneNode* node, const Engine::Vec3& position, float dt);

 private:
  // Kept by the node's handle, sorted, so a frame full of bullets looks each one up quickly; a
  // destroyed node's handle never matches a later object.
  struct Sighting {
    Engine::ObjectId node;
    Engine::Vec3 position;
    Engine::Vec3 velocity;
  };
  void ScanBulletsUnder(const Engine::SceneNode* root, int ownLayer, float dt);

  std::vector<Sighting> sightings_;      // the previous frame's, sorted by node
  std::vector<Sighting> nextSightings_;  // this frame's, swapped in after the scan
  std::vector<Threat> threats_;
  std::vector<Engine::Vec3> enemies_;
  std::vector<Engine::Vec3> waitingEnemies_;
};

}  // namespace Corvane::Bot
