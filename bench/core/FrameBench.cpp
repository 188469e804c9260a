// Cost of the frame loop itself: a frame over many idle components, and many routines resuming.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

using namespace Engine;

namespace {

// The override is empty, so what gets timed is the cost of reaching each component.
class Idle : public Component {
 public:
  void OnUpdate() override {}
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
  World world;
  const int count = static_cast<int>(state.range(0));
  // Ten components go on each node, so 10000 makes 1000 nodes. The counter reports the argument
  // itself, which is exact only for multiples of ten.
  for (int i = 0; i < count / 10; ++i) {
    SceneNode* node = world.CreateNode("N");
    for (int k = 0; k < 10; ++k) node->AddComponent<Idle>();
  }
  world.Step(1.0f / 120.0f);  // starts
  for (auto _ : state) world.Step(1.0f / 120.0f);
  state.counters["components"] = count;
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Its routine never ends: it waits again after each resume, so the number of waiting routines
// stays constant through the run.
class Waiter : public Component {
 public:
  Routine EveryFrame() {
    for (;;) co_await WaitFrame{};
  }
};

void BM_ResumeWaitingRoutines(benchmark::State& state) {
  World world;
  const int count = static_cast<int>(state.range(0));
  SceneNode* node = world.CreateNode("N");
  for (int i = 0; i < count / 10; ++i) {
    auto* w = node->AddComponent<Waiter>();
    for (int k = 0; k < 10; ++k) w->StartRoutine(w->EveryFrame());
  }
  world.Step(1.0f / 120.0f);
  // Calls the scheduler directly to leave the rest of a frame out of the timing. No Step runs
  // here, so the frame count is moved on by hand.
  for (auto _ : state) world.Routines().ResumeDue(), world.MutableTime().frameCount++;
  state.counters["routines"] = world.Routines().Count();
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
