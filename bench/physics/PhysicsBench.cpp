// Cost of one physics step in a heavy fight: 2,000 bullets (trigger spheres, moved every step)
// flying through 300 static boxes, with their trigger callbacks delivered to components; and the
// cost of the queries game code makes in that scene. allocs/step counts the heap allocations of
// the step and of the bullets' moves before it (this program's own operator new).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereShape.h"
#include "tests/support/CountingOperatorNew.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void CountingNew::Seen() noexcept { g_allocations.fetch_add(1, std::memory_order_relaxed); }


using namespace Engine;

namespace {

constexpr int BULLETS = 2000;
constexpr int BOXES = 300;      // a 20 x 15 grid, 4 units apart
constexpr float FIELD_X = 80.0f;
constexpr float FIELD_Z = 60.0f;
constexpr float STEP = 0.02f;
constexpr float SPEED = 10.0f;  // units per second
constexpr int SHOTS = 8;        // the bullets' side, as in the shipped layers
constexpr int TARGETS = 9;

// What a bullet and an enemy do with their callbacks, less the game: count them.
class Hits : public Component {
 public:
  void OnOverlapBegin(Collider*) override { ++enters; }
  void OnOverlapStay(Collider*) override { ++stays; }
  void OnOverlapEnd(Collider*) override { ++exits; }
  long enters = 0, stays = 0, exits = 0;
};

// A bullet that switches itself off on its first hit, as pooled bullets do, and is fired again
// from the back of the field on the next step.
class PooledBullet : public Component {
 public:
  void OnOverlapBegin(Collider*) override { Node()->SetActive(false); }
};

struct Fight {
  explicit Fight(bool pooled) {
    PhysicsLayers::Reset();
    PhysicsLayers::SetCollide(SHOTS, SHOTS, false);  // a side's bullets never meet each other
    Random random(7);
    for (int i = 0; i < BOXES; ++i) {
      SceneNode* node = world.CreateNode("box");
      node->SetLayer(TARGETS);
      node->SetPosition({(i % 20) * 4.0f + 2.0f, 0, (i / 20) * 4.0f + 2.0f});
      node->AddComponent<BoxShape>(Vec3(1.5f, 1.5f, 1.5f));
      node->AddComponent<Hits>();
    }
    for (int i = 0; i < BULLETS; ++i) {
      SceneNode* node = world.CreateNode("bullet");
      node->SetLayer(SHOTS);
      node->SetPosition({random.Range(0.0f, FIELD_X), random.Range(-0.5f, 0.5f), random.Range(0.0f, FIELD_Z)});
      node->AddComponent<SphereShape>(0.2f)->SetIsTrigger(true);
      hits.push_back(node->AddComponent<Hits>());
      if (pooled) node->AddComponent<PooledBullet>();
      bullets.push_back(node);
    }
    physics = &PhysicsWorld::Of(world);
  }
  ~Fight() { PhysicsLayers::Reset(); }

  // What the bullets' fixed updates do: fly on, wrapping round the field; a pooled bullet that
  // hit something is fired again.
  void MoveBullets() {
    for (SceneNode* node : bullets) {
      Vec3 p = node->LocalPosition();
      if (!node->ActiveSelf()) {
        p.z = 0.0f;
        node->SetActive(true);
      }
      p.z += SPEED * STEP;
      if (p.z > FIELD_Z) p.z -= FIELD_Z;
      node->SetLocalPosition(p);
    }
  }
  long Events() const {
    long n = 0;
    for (const Hits* h : hits) n += h->enters + h->stays + h->exits;
    return n;
  }

  World world;
  PhysicsWorld* physics = nullptr;
  std::vector<SceneNode*> bullets;
  std::vector<Hits*> hits;
};

void PhysicsStep(benchmark::State& state, bool pooled) {
  Fight fight(pooled);
  for (int i = 0; i < 50; ++i) {  // into the steady state
    fight.MoveBullets();
    fight.physics->OnFixedStep(STEP);
  }
  long eventsBefore = fight.Events();
  long pairs = 0, allocations = 0;
  for (auto _ : state) {
    const long before = g_allocations.load(std::memory_order_relaxed);
    state.PauseTiming();
    fight.MoveBullets();  // a pooled bullet fired again is switched on: counted, not timed
    state.ResumeTiming();
    fight.physics->OnFixedStep(STEP);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    pairs += fight.physics->TriggerPairCount();
  }
  double steps = static_cast<double>(state.iterations());
  state.counters["bulletCallbacks/step"] = static_cast<double>(fight.Events() - eventsBefore) / steps;
  state.counters["pairs"] = static_cast<double>(pairs) / steps;
  state.counters["allocs/step"] = static_cast<double>(allocations) / steps;
}

void BM_PhysicsStep(benchmark::State& state) { PhysicsStep(state, false); }
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepPooledBullets(benchmark::State& state) { PhysicsStep(state, true); }
BENCHMARK(BM_PhysicsStepPooledBullets)->Unit(benchmark::kMicrosecond);

void BM_SphereOverlap(benchmark::State& state) {
  Fight fight(false);
  fight.physics->OnFixedStep(STEP);
  Random random(3);
  size_t found = 0;
  std::vector<Collider*> overlaps;  // kept between queries, as game code keeps it
  for (auto _ : state) {
    Vec3 center{random.Range(0.0f, FIELD_X), 0, random.Range(0.0f, FIELD_Z)};
    fight.physics->SphereOverlap(center, 3.0f, overlaps, LayerSet::Of(TARGETS));
    found += overlaps.size();
  }
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_SphereOverlap)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  Fight fight(false);
  fight.physics->OnFixedStep(STEP);
  Random random(5);
  int hits = 0;
  for (auto _ : state) {
    Vec3 origin{random.Range(0.0f, FIELD_X), 0, -1.0f};
    hits += fight.physics->Raycast(origin, Vec3::Forward(), 100.0f, LayerSet::Of(TARGETS)).has_value();
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace
