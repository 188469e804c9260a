#pragma once
// A counting global operator new for one program (the combat benchmark, the combat allocation
// check): include this header in exactly one source file of the program. Every allocation made
// through operator new bumps CountedAllocations(); while a recorder is installed, it also gets
// the call stack of each one (the allocation check prints them when a steady frame allocates).
#include <execinfo.h>

#include <atomic>

#include "tests/support/CountingOperatorNew.h"

namespace CombatCounting {

inline std::atomic<long> g_allocations{0};

long CountedAllocations() { return g_allocations.load(std::memory_order_relaxed); }

// A fixed store of call stacks, filled without allocating.
struct StackRecorder {
  static constexpr int MAX_STACKS = 16384;
  static constexpr int MAX_FRAMES = 32;
  void* frames[MAX_STACKS][MAX_FRAMES];
  int depth[MAX_STACKS] = {};
  int count = 0;     // stacks stored
  long missed = 0;   // allocations beyond the store
};
inline StackRecorder* g_recorder = nullptr;

inline void Counted() noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (StackRecorder* r = g_recorder) {
    g_recorder = nullptr;  // backtrace must not record itself
    if (r->count < StackRecorder::MAX_STACKS) {
      r->depth[r->count] = backtrace(r->frames[r->count], StackRecorder::MAX_FRAMES);
      ++r->count;
    } else {
      ++r->missed;
    }
    g_recorder = r;
  }
}

}  // namespace CombatCounting

void CountingNew::Seen() noexcept { CombatCounting::Counted(); }
