// Cost of the tween phase of a frame: the goal is 10,000 running position tweens in under 0.5 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

using namespace Engine;

namespace {

// The setups that call World::Step pass this once, before timing. The timed loops never step the
// world; they run TweenPhase alone.
constexpr float FRAME = 1.0f / 120.0f;

// One tween phase on its own, as the frame loop runs it.
void TweenPhase(World& world, TweenManager& tweens) {
  // World::Step is not run in the timed loops, so the frame count is advanced by hand; without
  // this, every phase would appear to belong to the same frame.
  world.MutableTime().frameCount++;
  tweens.OnAfterRoutines();
}

void BM_PositionTweens(benchmark::State& state) {
  World world;
  TweenManager& tweens = TweenManager::For(world);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    SceneNode* node = world.CreateNode("N");
    node->SetPosition({static_cast<float>(i), 0, 0});
    // x ends where it started, so only y and z travel. Durations run from 1.000 to 1.099 s (i =
    // 250 gives 1.05), which keeps the tweens from all turning round in the same phase.
    tweens.Move(node, {static_cast<float>(i), 5, 10}, 1.0f + 0.001f * static_cast<float>(i % 100))
        .Repeat(-1, RepeatMode::BackAndForth);
  }
  // One whole step before the loop keeps first-frame work out of the measurement.
  world.Step(FRAME);
  for (auto _ : state) TweenPhase(world, tweens);
  // Read after the loop, so the counter shows how many tweens were still playing at the end of the
  // run.
  state.counters["tweens"] = tweens.PlayingCount();
}
BENCHMARK(BM_PositionTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same tweens on children of moving parents: world positions go through the parent.
void BM_ChildPositionTweens(benchmark::State& state) {
  World world;
  TweenManager& tweens = TweenManager::For(world);
  const int count = static_cast<int>(state.range(0));
  // Each group is one parent and nine children, so 10000 gives 1000 parents and 9000 children, one
  // tween apiece. A count that is not a multiple of ten is rounded down.
  for (int i = 0; i < count / 10; ++i) {
    SceneNode* parent = world.CreateNode("P");
    tweens.Move(parent, {0, 0, 50}, 10.0f).Repeat(-1, RepeatMode::BackAndForth);
    for (int k = 0; k < 9; ++k)
      tweens.Move(world.CreateNode("C", parent), {1, 1, 1}, 1.0f).Repeat(-1, RepeatMode::BackAndForth);
  }
  world.Step(FRAME);
  for (auto _ : state) TweenPhase(world, tweens);
  state.counters["tweens"] = tweens.PlayingCount();
}
BENCHMARK(BM_ChildPositionTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PathTweens(benchmark::State& state) {
  World world;
  TweenManager& tweens = TweenManager::For(world);
  const int count = static_cast<int>(state.range(0));
  const std::vector<Vec3> points = {{0, 0, 4}, {3, 0, 6}, {-3, 0, 9}, {0, 0, 12}, {2, 0, 15}};
  for (int i = 0; i < count; ++i)
    tweens.Path(world.CreateNode("E"), points, 4.0f, {.orientToPath = true}).Repeat(-1);
  world.Step(FRAME);
  for (auto _ : state) TweenPhase(world, tweens);
  state.counters["tweens"] = tweens.PlayingCount();
}
BENCHMARK(BM_PathTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Damage-number style sequences: three tweens side by side and a closing callback, looping.
void BM_Sequences(benchmark::State& state) {
  World world;
  TweenManager& tweens = TweenManager::For(world);
  const int count = static_cast<int>(state.range(0));
  // The callbacks hold a reference to this local, so it has to outlive every phase that may run
  // them.
  int closed = 0;
  for (int i = 0; i < count; ++i) {
    SceneNode* node = world.CreateNode("Hint");
    Sequence s = tweens.CreateSequence();
    // All three tweens start at 0 and last 0.8 s, so the appended call falls at 0.8 s, the end of
    // each round.
    s.Insert(0, tweens.MoveLocalAxis(node, Axis::Y, 1.0f, 0.8f))
        .Insert(0, tweens.Scale(node, 1.0f, 0.8f))
        .Insert(0, tweens.MoveLocalAxis(node, Axis::X, 0.5f, 0.8f))
        .AppendCall([&closed] { ++closed; });
    s.Repeat(-1);
  }
  world.Step(FRAME);
  for (auto _ : state) TweenPhase(world, tweens);
  benchmark::DoNotOptimize(closed);
  state.counters["sequences"] = tweens.PlayingCount();
}
BENCHMARK(BM_Sequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Making and killing: bullets' warning circles come and go all the time.
void BM_MakeAndKill(benchmark::State& state) {
  World world;
  TweenManager& tweens = TweenManager::For(world);
  SceneNode* node = world.CreateNode("Circle");
  // Sized once outside the loop, so the handles' own storage adds no allocation to the timing.
  std::vector<Tween> made(1000);
  for (auto _ : state) {
    for (Tween& t : made) t = tweens.Scale(node, 2.0f, 0.5f).WithEasing(Ease::OutBack);
    for (Tween& t : made) t.Kill();
    // Every tween is already killed here, so this phase adds the manager's handling of dead tweens
    // to the cost, not their animation.
    TweenPhase(world, tweens);
  }
  // Items are tweens, not iterations: 50 iterations report 50,000, each made and killed once.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(made.size()));
}
BENCHMARK(BM_MakeAndKill)->Unit(benchmark::kMicrosecond);

}  // namespace
