#pragma once
// ScriptedInput: the back end tests and the autoplay bot drive by hand. Calls made between two
// frames are delivered, in call order, at the start of the next frame, so a script reads like a
// finger's story:
//
//   auto& script = Engine::ScriptedInput::Install(world);
//   script.Press({540, 300});   world.Step(dt);   // Began
//   script.MoveTo({560, 300});  world.Step(dt);   // Moved
//                               world.Step(dt);   // Stationary
//   script.Release();           world.Step(dt);   // Ended
//
// The script keeps its own record of which fingers are down, so misuse (moving a finger that is
// not down, pressing one that is) is an InvalidOperationError at the call rather than a puzzle
// frames later.
#include <vector>

#include "engine/input/IInputBackend.h"
#include "engine/input/KeyboardKey.h"
#include "engine/math/Vec2.h"

namespace Engine {

class World;

class ScriptedInput final : public IInputBackend {
 public:
  // Adds an InputSystem driven by a new ScriptedInput to `world` and returns the script;
  // InvalidOperationError when the world already has an input system.
  static ScriptedInput& Install(World& world);

  void Poll(std::vector<InputEvent>& out) override;

  // --- fingers (positions in pixels from the bottom-left corner) ---
  void Press(Vec2 position, int fingerId = 0);
  void MoveTo(Vec2 position, int fingerId = 0);
  void MoveBy(Vec2 delta, int fingerId = 0);
  void Release(int fingerId = 0);
  void Cancel(int fingerId = 0);
  // Press and release before the next frame: Began in that frame, Ended in the one after.
  void Tap(Vec2 position, int fingerId = 0);
  bool IsDown(int fingerId = 0) const;
  // InvalidOperationError when the finger is not down.
  Vec2 FingerPosition(int fingerId = 0) const;

  // --- keyboard and mouse ---
  void KeyDown(KeyboardKey key);
  void KeyUp(KeyboardKey key);
  void MouseMove(Vec2 position);
  void MouseDown(int button = 0);
  void MouseUp(int button = 0);
  void LoseFocus();

  // Any event, unchecked (for replaying recorded input).
  void Push(const InputEvent& e) { queue_.push_back(e); }
  int PendingCount() const { return static_cast<int>(queue_.size()); }

 private:
  struct Finger {
    int id;
    Vec2 position;
  };
  Finger* Find(int id);
  const Finger* Find(int id) const;
  Finger& Require(int id, const char* action);

  std::vector<InputEvent> queue_;
  std::vector<Finger> down_;
  Vec2 mousePosition_;
};

}  // namespace Engine
