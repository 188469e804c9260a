#pragma once
// The physics layers of the game: their names (kept in engine/core/Layers.h, where content looks
// them up) and the collision matrix, which says for every pair of layers whether their colliders
// meet at all. A pair the matrix keeps apart produces no contacts and no trigger callbacks, which
// is also what keeps thousands of bullets of one side from being tested against each other.
//
// Both come from one content file, assets/Settings/Layers.json:
//   {
//     "layers": { "0": "Default", "8": "Character", "9": "Enemy" },
//     "collisions": [ ["Default", "Default"], ["Character", "Enemy"] ]
//   }
// "layers" names layers by number (0..31; unnamed layers stay unnamed). "collisions" lists the
// pairs of named layers that interact; every pair not listed is kept apart. A pair may name the
// same layer twice.
#include <cstdint>
#include <filesystem>

#include "engine/math/LayerSet.h"

namespace Engine {

class PhysicsLayers {
 public:
  // Replaces the layer names and the matrix with a layers file. A missing file or a content fault
  // raises ArgumentError naming the file, the place in it and what was expected; the current
  // names and matrix are then left as they were.
  static void Load(const std::filesystem::path& file);
  // Load() of the file shipped with the game.
  static void LoadDefault();
  // Load() of the layers file of the content in use: Settings/Layers.json under
  // Assets::RootDirectory() (the shipped content, or the copy `--assets-dir` names).
  static void LoadContent();
  static std::filesystem::path DefaultPath();

  // Whether colliders on these two layers meet. Layers outside 0..31 meet nothing.
  static bool Collide(int a, int b);
  static void SetCollide(int a, int b, bool collide);
  // Every layer that meets `layer`.
  static LayerSet CollisionMask(int layer);

  // Back to one layer named "Default" and a matrix in which every pair meets.
  static void Reset();

  // Bumped on every change of the matrix, so that physics worlds can refresh their filters.
  static uint64_t Version();
};

}  // namespace Engine
