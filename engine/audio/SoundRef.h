#pragma once
// SoundRef: a sound as content names it, on the components that play one. It is the clip's asset
// path, or an object with the path and how to play it:
//
//   "deathSound": "Audio/EnemyDeath"
//   "shotSound": {"clip": "Audio/ShotCrossbow", "gain": 0.6, "pitchSpread": 0.05, "voices": 3}
//
// The path is an asset path like any other (confined to the assets folder). Under the content
// check (--validate) the clip is loaded with the asset that names it, so a missing or damaged
// clip is a content error naming the file. In the game a clip loads (and decodes) the first time
// it is asked for; one that cannot be loaded is reported once, as a warning, and stays silent.
#include <memory>
#include <string>

#include "engine/assets/FieldTraits.h"

namespace Engine {

class SoundClip;

struct SoundRef {
  static constexpr int DEFAULT_VOICES = 4;

  std::string clip;          // the clip's asset path; "" is no sound
  float gain = 1.0f;         // 0 .. 4
  float pitch = 1.0f;        // playback speed, 0.25 .. 4
  float pitchSpread = 0.0f;  // each play's pitch is varied by up to this fraction either way, 0 .. 0.5
  int voices = DEFAULT_VOICES;  // at most this many of the clip at once; a new one steals the oldest
  bool ducksMusic = false;   // a stinger: the music dips under it

  SoundRef() = default;
  explicit SoundRef(std::string clipPath) : clip(std::move(clipPath)) {}

  bool IsNone() const { return clip.empty(); }
  // The decoded clip, loading it the first time; nullptr for none and for a clip that cannot be
  // loaded (reported once per path as a warning).
  const SoundClip* Clip() const;
  // The loaded clip as shared, for holders that must keep it alive.
  std::shared_ptr<const SoundClip> SharedClip() const;

  // Forgets which paths failed (tests that fix a file and try again).
  static void ForgetFailures();

 private:
  mutable std::shared_ptr<const SoundClip> loaded_;
  mutable std::string loadedPath_;
};

template <>
struct FieldTraits<SoundRef> {
  static constexpr FieldKind KIND = FieldKind::Custom;
  static std::string TypeName() { return "SoundRef"; }
  static bool CopyMatchesRead(const Json&) { return true; }
  static void Read(SoundRef& v, const Json& j, ReadContext& c);
  static Json Write(const SoundRef& v, const WriteContext& c);
};

}  // namespace Engine
