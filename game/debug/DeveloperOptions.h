#pragma once
// DeveloperOptions: the game's entries in the developer panel, for tuning while developing: the
// play area's position along z and a percentage applied to the joystick's drag. Nothing in the
// game's flow depends on them beyond the multiplier's default of 100.
//
// One instance serves the run. The start-up code creates it with Install(), which also adds its
// page to the developer panel; Current() answers it (nullptr when never installed, in which
// case the joystick uses 100 % and only the level run moves the play area).
//
//   Corvane::Debug::DeveloperOptions::Install();          // once, at start-up
//   if (auto* options = DeveloperOptions::Current()) options->SetupLevel(zone);
#include <memory>

#include "engine/core/Ref.h"

namespace Engine {
class SceneNode;
}
namespace Corvane::Gameplay {
class ActiveGameZone;
}

namespace Corvane::Debug {

class DeveloperOptionsPage;

class DeveloperOptions {
 public:
  // The panel's categories, as the panel groups the entries.
  static constexpr const char* CATEGORY_JOYSTICK = "Joystic";
  static constexpr const char* CATEGORY_ACTIVE_GAME_ZONE = "ActiveGameZone";
  static constexpr float DEFAULT_JOYSTICK_MULTIPLEXER = 100.0f;

  DeveloperOptions() = default;
  DeveloperOptions(const DeveloperOptions&) = delete;
  DeveloperOptions& operator=(const DeveloperOptions&) = delete;

  // The run's options, or nullptr before Install.
  static DeveloperOptions* Current();
  // Creates the run's options and registers their developer panel page; a second call keeps
  // the existing options and answers them.
  static DeveloperOptions& Install();
  // Removes the page and the options (tests, shutdown).
  static void Uninstall();

  // The level run hands over each new play area at the end of building a level.
  void SetupLevel(Gameplay::ActiveGameZone* zone);
  // The node of the current play area; nullptr before a level or once it is gone.
  Engine::SceneNode* ActiveGameZoneTransform() const { return activeGameZoneTransform_.Get(); }
  bool HasActiveGameZone() const { return activeGameZoneTransform_.Get() != nullptr; }

  // The play area's world z (0 without a play area).
  float Z() const;
  // Puts the play area at (0, 0, value / 10): the panel edits it in tenths of a unit. Does
  // nothing without a play area.
  void SetZ(float value);

  // Percent applied to the joystick's direction.
  float JoystickMultiplexer() const { return joystickMultiplexer_; }
  void SetJoystickMultiplexer(float value) { joystickMultiplexer_ = value; }

 private:
  Engine::Ref<Engine::SceneNode> activeGameZoneTransform_;
  float joystickMultiplexer_ = DEFAULT_JOYSTICK_MULTIPLEXER;
};

}  // namespace Corvane::Debug
