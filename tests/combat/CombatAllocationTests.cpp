// The combat scene of the benchmark (bench/combat/CombatScene.h) at a steady stream: once warmed
// up, a frame must not allocate. A frame that adds objects to the scene (a launcher's pool or the
// hit effects' pool growing to a new peak of bolts in flight or effects playing) may allocate for
// them; every other frame is a steady one. This program has its own counting operator new, which
// records the call stack of every allocation made in the steady frames; a failure prints them.
//
// The physics world's own allocations (colliders registered again when a pooled bolt is switched
// on, query and pair lists) are told apart by the innermost function of the engine or the game on
// the stack: one of the physics module's. They are checked on their own, by the second test,
// which stays disabled until the physics world keeps its colliders registered while switched off.
#include <cxxabi.h>
#include <execinfo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "bench/combat/CombatScene.h"
#include "bench/combat/CountingAllocator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace {

using namespace CombatBench;

constexpr int BOLTS = 600;
constexpr int ENEMIES = 100;
constexpr int CHECKED_STEPS = 200;
constexpr int SHOWN_STACKS = 12;  // of each kind, in a failure message

std::string Demangled(const char* symbol) {
  // "program(mangled+0x1f) [0x...]"
  std::string_view line(symbol);
  const size_t open = line.find('('), plus = line.find('+', open);
  if (open == std::string_view::npos || plus == std::string_view::npos || plus == open + 1) return {};
  const std::string mangled(line.substr(open + 1, plus - open - 1));
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : mangled;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool IsPhysics(std::string_view function) {
  for (std::string_view prefix : {"Engine::PhysicsWorld", "Engine::Physics::", "Engine::Collider", "Engine::ColliderShape",
                                  "Engine::BoxShape", "Engine::SphereShape", "Engine::CapsuleShape", "Engine::Body"})
    if (StartsWith(function, prefix)) return true;
  return false;
}

struct Allocations {
  int physics = 0;
  int other = 0;
  long unrecorded = 0;  // beyond the recorder's store
  std::string physicsStacks, otherStacks;
  std::map<std::string, int> byFunction;  // the innermost function of the engine or the game

  std::string Summary() const {
    std::ostringstream out;
    for (const auto& [function, count] : byFunction) out << "  " << count << "  " << function << "\n";
    return out.str();
  }
};

// Sorts the recorded stacks by the innermost function of the engine or the game on each.
Allocations Classify(const CombatCounting::StackRecorder& recorder) {
  Allocations out;
  out.unrecorded = recorder.missed;
  for (int i = 0; i < recorder.count; ++i) {
    std::unique_ptr<char*, void (*)(void*)> symbols(
        backtrace_symbols(const_cast<void* const*>(recorder.frames[i]), recorder.depth[i]), std::free);
    std::string owner, stack;
    for (int f = 0; f < recorder.depth[i]; ++f) {
      const std::string name = symbols ? Demangled(symbols.get()[f]) : std::string();
      if (StartsWith(name, "CombatCounting::") || StartsWith(name, "CountingNew::") || StartsWith(name, "operator new"))
        continue;
      stack += "    " + (name.empty() ? std::string(symbols ? symbols.get()[f] : "?") : name) + "\n";
      if (owner.empty() && (StartsWith(name, "Engine::") || StartsWith(name, "Corvane::"))) owner = name;
      if (StartsWith(name, "Engine::World::Step")) break;  // the frame loop and the test above it
    }
    const bool physics = IsPhysics(owner);
    ++out.byFunction[owner.empty() ? "(unknown)" : owner];
    int& count = physics ? out.physics : out.other;
    if (++count <= SHOWN_STACKS) (physics ? out.physicsStacks : out.otherStacks) += "  allocation:\n" + stack;
  }
  return out;
}

class CombatAllocationTest : public ::testing::Test {
 protected:
  // The steady frames, with every allocation's stack recorded.
  static void SetUpTestSuite() {
    Engine::CapturingLogSink quiet;
    scene_ = new CombatScene(BOLTS, ENEMIES);
    // backtrace loads its unwinder on first use: not during the frames checked.
    void* warm[4];
    backtrace(warm, 4);
    recorder_ = new CombatCounting::StackRecorder();
    hits_ = scene_->Hits();
    for (int i = 0; i < CHECKED_STEPS; ++i) {
      const int objects = Engine::Object::LiveCount();
      const int stacks = recorder_->count;
      const long missed = recorder_->missed;
      CombatCounting::g_recorder = recorder_;
      scene_->world.Step(STEP);
      CombatCounting::g_recorder = nullptr;
      if (Engine::Object::LiveCount() > objects) {
        recorder_->count = stacks;  // a pool grew: not a steady frame
        recorder_->missed = missed;
      } else {
        ++steadyFrames_;
      }
    }
    hits_ = scene_->Hits() - hits_;
    bolts_ = scene_->BoltsInFlight();
    allocations_ = new Allocations(Classify(*recorder_));
  }
  static void TearDownTestSuite() {
    delete allocations_;
    delete recorder_;
    delete scene_;
  }

  static void ExpectSteady() {
    // The frames checked are real combat: bolts in flight, hits every frame, and most of them
    // steady.
    EXPECT_GT(bolts_, BOLTS / 2);
    EXPECT_GT(hits_, CHECKED_STEPS);
    EXPECT_GE(steadyFrames_, CHECKED_STEPS * 3 / 4);
  }

  static inline CombatScene* scene_ = nullptr;
  static inline CombatCounting::StackRecorder* recorder_ = nullptr;
  static inline Allocations* allocations_ = nullptr;
  static inline long hits_ = 0;
  static inline int bolts_ = 0;
  static inline int steadyFrames_ = 0;
};

TEST_F(CombatAllocationTest, SteadyFramesAllocateNothingOutsideThePhysicsWorld) {
  ExpectSteady();
  EXPECT_EQ(allocations_->unrecorded, 0) << "too many allocations to record and tell apart";
  EXPECT_EQ(allocations_->other, 0) << "allocations in " << steadyFrames_ << " steady frames, by function:\n"
                                    << allocations_->Summary() << "first stacks:\n"
                                    << allocations_->otherStacks;
  std::cout << "[ physics  ] " << allocations_->physics << " allocations by the physics world in " << steadyFrames_
            << " steady frames\n";
}

// The physics world keeps a switched-off collider registered, so a pooled bolt fired again
// allocates nothing there either; nor do its trigger pairs beginning and ending.
TEST_F(CombatAllocationTest, SteadyFramesAllocateNothingInThePhysicsWorld) {
  ExpectSteady();
  EXPECT_EQ(allocations_->physics, 0) << "physics allocations in " << steadyFrames_ << " steady frames:\n"
                                      << allocations_->physicsStacks;
}

}  // namespace
