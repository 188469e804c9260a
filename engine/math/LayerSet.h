/*
 * Stores membership of 32 layers as one 32-bit mask, layer n being bit n. Operations return a new
 * set rather than changing this one.
 */
#pragma once
#include <cstdint>

namespace Engine {

// A set of physics layers (0..31); a collider matches when the bit of its layer is set.
struct LayerSet {
  uint32_t bits = 0;

  constexpr LayerSet() = default;
  constexpr explicit LayerSet(uint32_t mask) : bits(mask) {}
  static constexpr LayerSet All() { return LayerSet(0xFFFFFFFFu); }
  static constexpr LayerSet None() { return LayerSet(0u); }
  // A layer outside 0..31 gives the empty set, which keeps the shift defined and makes With and
  // Without return the set unchanged for it. Of(3) is 8.
  static constexpr LayerSet Of(int layer) { return LayerSet(layer >= 0 && layer < 32 ? (1u << layer) : 0u); }

  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits & (1u << layer)) != 0; }
  constexpr LayerSet With(int layer) const { return LayerSet(bits | Of(layer).bits); }
  constexpr LayerSet Without(int layer) const { return LayerSet(bits & ~Of(layer).bits); }
  constexpr LayerSet operator|(LayerSet o) const { return LayerSet(bits | o.bits); }
  constexpr LayerSet operator&(LayerSet o) const { return LayerSet(bits & o.bits); }
  constexpr bool Empty() const { return bits == 0; }
  constexpr bool operator==(const LayerSet&) const = default;
};

}  // namespace Engine
