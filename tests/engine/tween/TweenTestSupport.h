#pragma once
// A world stepped at 120 frames a second with its tween manager and a node to move.
#include <cmath>

#include "engine/core/SceneNode.h"
#include "engine/tween/TweenManager.h"
#include "support/TestWorld.h"

namespace Corvane::Testing {

class TweenTest : public WorldTest {
 protected:
  void RunFor(double seconds) { Frames(static_cast<int>(std::lround(seconds / FRAME))); }
  double Now() const { return world.GetTime().gameTime; }
  float X() const { return node->Position().x; }

  Engine::TweenManager& tweens = Engine::TweenManager::For(world);
  Engine::SceneNode* node = world.CreateNode("Mover");
};

}  // namespace Corvane::Testing
