#pragma once
// UtilsDraw: boxes as line drawings, for seeing bounds (the play area, chapters) in the
// editor-style view and in the game view. Both draw the twelve edges of the box: the bottom face
// (min y) going (min x, min z) -> (max x, min z) -> (max x, max z) -> (min x, max z) -> back,
// the top face (max y) the same way, then the four vertical edges at those corners.
#include "engine/math/Box3.h"
#include "engine/math/Rgba.h"

namespace Corvane::Utils {

class UtilsDraw {
 public:
  // Editor-view lines in `color`. Each line sets the editor colour and puts the previous one
  // back, so the caller's colour is unchanged afterwards.
  static void DrawBoundsGizmos(const Engine::Box3& b, const Engine::Rgba& color);
  // Game-view lines that stay `delay` seconds, each edge in a fixed colour so the faces can be
  // told apart: both faces blue, red, yellow, magenta; the vertical edges white, gray, green,
  // cyan.
  static void DrawBounds(const Engine::Box3& b, float delay);
};

}  // namespace Corvane::Utils
