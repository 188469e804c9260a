// The game's real bullet path at scale, in the combat scene of CombatScene.h.
//
// Arguments: bolts in flight, enemies. One iteration is one frame of one physics step; the time
// is the whole step, and the counters split it into phases:
//   fixed_ms    the components' physics-step hooks (the bolts' flight, the launchers firing);
//               firing_ms the launchers' part of it
//   physics_ms  the physics world's step (broad phase, trigger pairs and their callbacks: the hits)
//   effects_ms  the rest of the frame (frame updates, particles and trails, end-of-frame destruction)
// and hits/step, bolts (in flight, on average), allocs/step (heap allocations, counted by this
// program's own operator new) and physics_allocs/step (those made during the physics step,
// hit callbacks included).
#include <benchmark/benchmark.h>

#include "bench/combat/CombatScene.h"
#include "bench/combat/CountingAllocator.h"
#include "engine/core/Log.h"

namespace {

using namespace CombatBench;

void BM_CombatStep(benchmark::State& state) {
  Engine::CapturingLogSink quiet;
  CombatScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  double fixedSeconds = 0.0, physicsSeconds = 0.0, effectsSeconds = 0.0;
  long allocations = 0, physicsAllocations = 0, bolts = 0;
  const long hitsBefore = scene.Hits();
  const double firingBefore = scene.firer->seconds;
  for (auto _ : state) {
    const long before = CombatCounting::CountedAllocations();
    scene.world.Step(STEP);
    const Clock::time_point end = Clock::now();
    allocations += CombatCounting::CountedAllocations() - before;
    physicsAllocations += scene.afterPhysics->atAllocations - scene.beforePhysics->atAllocations;
    fixedSeconds += std::chrono::duration<double>(scene.beforePhysics->at - scene.beforePhysics->frameBegin).count();
    physicsSeconds += std::chrono::duration<double>(scene.afterPhysics->at - scene.beforePhysics->at).count();
    effectsSeconds += std::chrono::duration<double>(end - scene.afterPhysics->at).count();
    bolts += scene.BoltsInFlight();
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["fixed_ms"] = fixedSeconds * 1e3 / steps;
  state.counters["firing_ms"] = (scene.firer->seconds - firingBefore) * 1e3 / steps;
  state.counters["physics_ms"] = physicsSeconds * 1e3 / steps;
  state.counters["effects_ms"] = effectsSeconds * 1e3 / steps;
  state.counters["hits/step"] = static_cast<double>(scene.Hits() - hitsBefore) / steps;
  state.counters["bolts"] = static_cast<double>(bolts) / steps;
  state.counters["allocs/step"] = static_cast<double>(allocations) / steps;
  state.counters["physics_allocs/step"] = static_cast<double>(physicsAllocations) / steps;
}
BENCHMARK(BM_CombatStep)
    ->ArgNames({"bolts", "enemies"})
    ->Args({1500, 100})
    ->Args({1500, 300})
    ->Args({10000, 100})
    ->Args({10000, 300})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
