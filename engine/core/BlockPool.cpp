/*
 * Recycles memory blocks through singly linked free lists, one per size class, under one mutex.
 * Take pops the head of the matching list and falls back to the heap when it is empty; Give pushes
 * the block back on the same list.
 */
#include "engine/core/BlockPool.h"

#include <mutex>
#include <new>

namespace Engine::BlockPool {

namespace {

struct FreeBlock {
  FreeBlock* next;
};

struct Lists {
  std::mutex lock;
  FreeBlock* heads[LARGEST / GRAIN + 1] = {};
};

Lists& Shared() {
  static Lists* lists = new Lists();  // never destroyed: blocks may be given back after static teardown
  return *lists;
}

// Rounds up to whole grains: 1 to 64 bytes give 1, 65 gives 2, 4096 gives 64, the last index of
// heads.
std::size_t SizeClass(std::size_t size) { return (size + GRAIN - 1) / GRAIN; }

}  // namespace

void* Take(std::size_t size) {
  if (size > LARGEST) return ::operator new(size);
  const std::size_t sizeClass = SizeClass(size);
  Lists& lists = Shared();
  {
    std::lock_guard<std::mutex> guard(lists.lock);
    if (FreeBlock* block = lists.heads[sizeClass]) {
      lists.heads[sizeClass] = block->next;
      return block;
    }
  }
  // Allocates the full class size, so the block can later serve any size of its class.
  return ::operator new(sizeClass * GRAIN);
}

void Give(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (size > LARGEST) {
    ::operator delete(block);
    return;
  }
  const std::size_t sizeClass = SizeClass(size);
  Lists& lists = Shared();
  std::lock_guard<std::mutex> guard(lists.lock);
  // The link overwrites the block's first bytes, so its object must already be destroyed.
  auto* free = static_cast<FreeBlock*>(block);
  free->next = lists.heads[sizeClass];
  lists.heads[sizeClass] = free;
}

}  // namespace Engine::BlockPool
