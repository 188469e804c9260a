#pragma once
// SoundPrefs: the player's Sound and Music switches, kept in the preferences store ("SoundOn",
// "MusicOn": "1" or "0"; on when never set) and applied to the world's sound at once.
namespace Engine {
class World;
}

namespace Corvane::Utils {

class SoundPrefs {
 public:
  SoundPrefs() = delete;
  static constexpr const char* SoundKey = "SoundOn";
  static constexpr const char* MusicKey = "MusicOn";

  // On when no store is open or nothing is stored.
  static bool IsSoundOn();
  static bool IsMusicOn();
  // Stores the switch (when a store is open) and applies it to `world`'s sound, if it has any.
  static void SetSoundOn(bool on, Engine::World* world);
  static void SetMusicOn(bool on, Engine::World* world);
  // Applies both stored switches to `world`'s sound (at start-up).
  static void Apply(Engine::World* world);
};

}  // namespace Corvane::Utils
