#pragma once
// Counts the allocations made while a test asks for them (AllocationCounter.cpp replaces the
// global operator new for this test program).
#include <atomic>

namespace AudioTest {

struct AllocationCounter {
  static std::atomic<bool> counting;
  static std::atomic<int> count;
};

}  // namespace AudioTest
