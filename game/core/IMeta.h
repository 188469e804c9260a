#pragma once
// IMeta: what the rest of the game sees of the application controller. The level run reports
// the end of a level through it, the screens start and leave levels and finish the tutorial,
// and the weapon granter and the screens reach the one player record through it.
//
// The controller is a scene component, so holders keep it as an Engine::Ref<IMeta>; an
// implementation must therefore also be an Engine::Object.
namespace Engine {
class Camera;
}

namespace Corvane::Model {
class Player;
}

namespace Corvane::Core {

class IMeta {
 public:
  virtual ~IMeta() = default;

  // The player record loaded at start-up; the same object for the whole run. Whoever changes it
  // saves it (Player::Save) in the same operation.
  virtual Model::Player& Player() = 0;
  // The follow camera's own camera.
  virtual Engine::Camera* MainCamera() const = 0;

  // The player finished the first-run tutorial.
  virtual void TutorialCompleted() = 0;
  // Starts a run of the given level, counted from 1.
  virtual void StartGame(int levelNumber) = 0;
  // The level run ended: `isComplete` is true for a win; `chunkNumber` is the chunk stream's
  // current chunk number.
  virtual void FinishGame(bool isComplete, int chunkNumber) = 0;
  // Tears the level down (if one is live) and shows the menu.
  virtual void GoToMenu() = 0;
  // The player quit the level from its screen.
  virtual void LeaveGame() = 0;

 protected:
  IMeta() = default;
  IMeta(const IMeta&) = delete;
  IMeta& operator=(const IMeta&) = delete;
};

}  // namespace Corvane::Core
