#pragma once
// The global operator new and delete of a program that counts its heap allocations (the
// allocation checks and benchmarks): every form of operator new calls CountingNew::Seen(), which
// the program defines (a counter, a call-stack recorder, ...), then allocates with malloc; every
// operator delete frees. Include this header in exactly one source file of the program.
#include <cstdlib>
#include <new>

namespace CountingNew {

// Called at each allocation through operator new, before the memory is taken. Must not allocate
// through operator new itself.
void Seen() noexcept;

inline void* Allocate(std::size_t size) {
  Seen();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

inline void* AllocateAligned(std::size_t size, std::align_val_t align) {
  Seen();
  const std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}

}  // namespace CountingNew

void* operator new(std::size_t size) { return CountingNew::Allocate(size); }
void* operator new[](std::size_t size) { return CountingNew::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  CountingNew::Seen();
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  CountingNew::Seen();
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t align) { return CountingNew::AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return CountingNew::AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
