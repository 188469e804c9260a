/*
 * Keeps two on/off switches as text and passes them to a world's sound system. A setter stores the
 * value first, then changes the sound; either step is skipped on its own when its store or sound
 * system is absent.
 */
#include "game/utils/SoundPrefs.h"

#include <string>

#include "engine/audio/SoundSystem.h"
#include "engine/platform/PrefsStore.h"

namespace Corvane::Utils {

namespace {

bool Read(const char* key) {
  if (!Engine::PrefsStore::HasGlobal()) return true;
  // Only the exact text "0" reads as off; a missing key yields the default "1".
  return Engine::PrefsStore::Global().GetString(key, "1") != "0";
}

void Write(const char* key, bool on) {
  if (Engine::PrefsStore::HasGlobal()) Engine::PrefsStore::Global().SetString(key, on ? "1" : "0");
}

}  // namespace

bool SoundPrefs::IsSoundOn() { return Read(SoundKey); }
bool SoundPrefs::IsMusicOn() { return Read(MusicKey); }

void SoundPrefs::SetSoundOn(bool on, Engine::World* world) {
  Write(SoundKey, on);
  if (Engine::SoundSystem* sound = Engine::SoundSystem::Of(world)) sound->SetEffectsOn(on);
}

void SoundPrefs::SetMusicOn(bool on, Engine::World* world) {
  Write(MusicKey, on);
  if (Engine::SoundSystem* sound = Engine::SoundSystem::Of(world)) sound->SetMusicOn(on);
}

void SoundPrefs::Apply(Engine::World* world) {
  if (Engine::SoundSystem* sound = Engine::SoundSystem::Of(world)) {
    sound->SetEffectsOn(IsSoundOn());
    sound->SetMusicOn(IsMusicOn());
  }
}

}  // namespace Corvane::Utils
