// A fight's physics must not touch the heap once it is under way: pooled bolts switched off on a
// hit and fired again, pairs beginning, staying and ending every step, and the queries game code
// makes each frame into lists it keeps. This program counts its own operator new calls while a
// check runs; the frames around the physics are a bare world's.
#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/SphereShape.h"
#include "PhysicsTest.h"
#include "tests/support/CountingOperatorNew.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

// Bullet's own allocations (shapes, tree nodes, broadphase proxies, its arrays) go through here.
void* BulletAllocate(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void BulletFree(void* p) { std::free(p); }
}  // namespace

void CountingNew::Seen() noexcept {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
}

using namespace Engine;
using Corvane::Testing::PhysicsTest;

namespace {

constexpr int SHOTS = 8;
constexpr int TARGETS = 9;
constexpr int AREA = 10;
constexpr float STEP = 0.02f;

// Switches its bolt off on its first hit of a target, as pooled bolts do.
class PooledBolt : public Component {
 public:
  void OnOverlapBegin(Collider* other) override {
    if (other->Layer() == TARGETS) Node()->SetActive(false);
  }
};

// Hears every pair it is in, stays included.
class Listener : public Component {
 public:
  void OnOverlapBegin(Collider*) override { ++heard; }
  void OnOverlapStay(Collider*) override { ++heard; }
  void OnOverlapEnd(Collider*) override { ++heard; }
  long heard = 0;
};

TEST_F(PhysicsTest, AFightOfPooledBoltsStepsAndQueriesWithoutAllocating) {
  btAlignedAllocSetCustom(BulletAllocate, BulletFree);
  PhysicsLayers::SetCollide(SHOTS, SHOTS, false);
  Random random(7);
  for (int i = 0; i < 40; ++i) {
    SceneNode* box = Node("box", {(i % 8) * 3.0f, 0, 20.0f + (i / 8) * 3.0f});
    box->SetLayer(TARGETS);
    box->AddComponent<BoxShape>(Vec3(1.5f, 1.5f, 1.5f));
    box->AddComponent<Listener>();
  }
  // The play area: every bolt is in it, and it hears their stays.
  SceneNode* area = Node("area", {10, 0, 20});
  area->SetLayer(AREA);
  area->AddComponent<BoxShape>(Vec3(60, 10, 60))->SetIsTrigger(true);
  auto* areaListener = area->AddComponent<Listener>();
  std::vector<SceneNode*> bolts;
  for (int i = 0; i < 300; ++i) {
    SceneNode* bolt = Node("bolt", {random.Range(-1.0f, 23.0f), 0, random.Range(0.0f, 40.0f)});
    bolt->SetLayer(SHOTS);
    bolt->AddComponent<SphereShape>(0.2f)->SetIsTrigger(true);
    bolt->AddComponent<PooledBolt>();
    bolts.push_back(bolt);
  }
  // What the bolts' and the game's physics-step hooks do: fly on (a bolt that hit something is
  // fired again from the back), and query.
  struct Game : Component {
    std::vector<SceneNode*> bolts;
    std::vector<Collider*> overlaps;
    std::vector<RayHit> hits;
    Random random{3};
    long found = 0, fired = 0;
    void OnPhysicsStep() override {
      for (SceneNode* bolt : bolts) {
        Vec3 p = bolt->LocalPosition();
        if (!bolt->ActiveSelf()) {
          p.z = 0.0f;
          bolt->SetActive(true);
          ++fired;
        }
        p.z += 0.3f;
        if (p.z > 40.0f) p.z -= 40.0f;
        bolt->SetLocalPosition(p);
      }
      PhysicsWorld& physics = PhysicsWorld::Of(*GetWorld());
      physics.SphereOverlap({random.Range(0.0f, 21.0f), 0, 25}, 3.0f, overlaps, LayerSet::Of(TARGETS));
      physics.RaycastEveryHit({random.Range(0.0f, 21.0f), 0, 0}, Vec3::Forward(), hits, 50.0f);
      found += static_cast<long>(overlaps.size() + hits.size()) +
               physics.Raycast({random.Range(0.0f, 21.0f), 0, 0}, Vec3::Forward()).has_value();
    }
  };
  auto* game = Node("game")->AddComponent<Game>();
  game->bolts = bolts;
  auto step = [this] { Steps(1); };
  for (int i = 0; i < 200; ++i) step();  // every list at its steady size
  const long heardBefore = areaListener->heard, firedBefore = game->fired;
  g_counting = true;
  for (int i = 0; i < 100; ++i) step();
  g_counting = false;
  btAlignedAllocSetCustom(nullptr, nullptr);
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_GT(game->fired - firedBefore, 100) << "bolts hit, are switched off and are fired again";
  EXPECT_GT(areaListener->heard - heardBefore, 100 * 250) << "the area hears the bolts stay";
  EXPECT_GT(game->found, 100) << "the queries find something";
}

}  // namespace
