#pragma once
// BlockPool: memory for small objects that come and go all through a level (routine frames,
// tween records), kept once freed on one list per rounded size and handed out again, so making
// one in a steady frame allocates nothing. The lists only grow to the most blocks of a size alive
// at once; blocks past LARGEST come from the heap each time. Shared by every world, behind a lock
// (tests run worlds on other threads); never returned to the heap.
//
//   static void* operator new(std::size_t size) { return Engine::BlockPool::Take(size); }
//   static void operator delete(void* p, std::size_t size) noexcept { Engine::BlockPool::Give(p, size); }
#include <cstddef>

namespace Engine::BlockPool {

inline constexpr std::size_t GRAIN = 64;
inline constexpr std::size_t LARGEST = 4096;

// A block of at least `size` bytes, aligned for any object.
void* Take(std::size_t size);
// Gives back a block Take answered for the same `size`.
void Give(void* block, std::size_t size) noexcept;

// The pool as a standard allocator, for containers and std::allocate_shared.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}  // NOLINT: rebinding converts implicitly
  T* allocate(std::size_t n) { return static_cast<T*>(Take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { Give(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept { return true; }
};

}  // namespace Engine::BlockPool
