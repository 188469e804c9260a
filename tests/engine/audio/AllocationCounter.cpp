/*
 * Replaces the program's global operator new and delete with malloc and free, and adds one to a
 * shared counter per allocation while the flag is on.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace AudioTest {
std::atomic<bool> AllocationCounter::counting{false};
std::atomic<int> AllocationCounter::count{0};
}  // namespace AudioTest

void* operator new(std::size_t size) {
  if (AudioTest::AllocationCounter::counting.load(std::memory_order_relaxed))
    AudioTest::AllocationCounter::count.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would throw bad_alloc here.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
