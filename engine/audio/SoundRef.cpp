/*
 * Reads and writes sound references as JSON and loads their clips on demand. Read stores only a
 * normalized path and the play settings; SharedClip later fetches the clip through the asset cache
 * and keeps it in the reference. Paths that failed to load are kept in one set shared by all
 * references, so a bad path is tried and logged once until ForgetFailures empties the set.
 */
#include "engine/audio/SoundRef.h"

#include <mutex>
#include <set>

#include "engine/assets/AssetLinker.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentError.h"
#include "engine/audio/AudioReflection.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

constexpr int64_t MAX_VOICES = 32;

std::set<std::string, std::less<>>& FailedPaths() {
  static std::set<std::string, std::less<>> failed;
  return failed;
}

float ReadRanged(const Json& j, ReadContext& c, float min, float max, bool minOpen = false) {
  const float value = ContentValues::ReadFloat(j, c);
  // The range test is negated so that NaN, for which both comparisons are false, is refused too.
  if (!(value >= min && value <= max) || (minOpen && value <= min))
    c.Fail("expected a number from " + FormatNumber(min, 0, 3) + " to " + FormatNumber(max, 0, 3) + ", found " +
           FormatNumber(value, 0, 3));
  return value;
}

void ReadPath(SoundRef& v, const Json& j, ReadContext& c) {
  std::string path = ContentValues::ReadString(j, c);
  if (path.empty()) {
    v.clip.clear();
    return;
  }
  std::string normalized, error;
  if (!AssetPath::Normalize(path, normalized, error)) c.Fail(error);
  v.clip = normalized;
  // The content check loads the clip with the asset that names it: a missing or damaged file
  // fails that asset, naming the clip. The game loads it only when it first plays.
  if (Assets::IsValidating()) AssetLinker::LinkPath(typeid(SoundClip), normalized, c);
}

}  // namespace

// The returned pointer is borrowed: loaded_ keeps the clip alive after the temporary shared_ptr
// goes, but only until this reference loads another path or is destroyed. Callers that need it
// longer take SharedClip.
const SoundClip* SoundRef::Clip() const { return SharedClip().get(); }

std::shared_ptr<const SoundClip> SoundRef::SharedClip() const {
  if (clip.empty()) return nullptr;
  // The clip field is public and may change after a load, so the kept clip counts only while its
  // path still matches.
  if (loaded_ && loadedPath_ == clip) return loaded_;
  if (FailedPaths().contains(clip)) return nullptr;
  RegisterAudioContent();
  try {
    loaded_ = Assets::Load<SoundClip>(clip);
    // Set only once Load has returned, so a throw leaves the previous clip and its path paired.
    loadedPath_ = clip;
  } catch (const std::exception& e) {
    FailedPaths().insert(clip);
    Log::Warning("The sound '" + clip + "' is skipped: " + e.what());
    return nullptr;
  }
  return loaded_;
}

void SoundRef::ForgetFailures() { FailedPaths().clear(); }

void FieldTraits<SoundRef>::Read(SoundRef& v, const Json& j, ReadContext& c) {
  // Starting from the defaults keeps settings of an earlier value from surviving where the JSON
  // leaves a key out.
  v = SoundRef();
  if (j.is_null()) return;
  if (j.is_string()) return ReadPath(v, j, c);
  if (!j.is_object()) c.FailExpected("a sound clip path or {\"clip\", \"gain\", \"pitch\", ...}", j);
  static const std::vector<std::string> KEYS{"clip", "gain", "pitch", "pitchSpread", "voices", "ducksMusic"};
  for (const auto& [key, value] : j.items()) {
    auto scope = c.Key(key);
    if (key == "clip") {
      ReadPath(v, value, c);
    } else if (key == "gain") {
      v.gain = ReadRanged(value, c, 0.0f, 4.0f);
    } else if (key == "pitch") {
      v.pitch = ReadRanged(value, c, 0.25f, 4.0f);
    } else if (key == "pitchSpread") {
      v.pitchSpread = ReadRanged(value, c, 0.0f, 0.5f);
    } else if (key == "voices") {
      const int64_t voices = ContentValues::ReadSigned(value, c, 1, MAX_VOICES);
      v.voices = static_cast<int>(voices);
    } else if (key == "ducksMusic") {
      v.ducksMusic = ContentValues::ReadBool(value, c);
    } else {
      c.Fail("unknown sound key '" + key + "'" + ContentValues::DidYouMean(key, KEYS));
    }
  }
}

Json FieldTraits<SoundRef>::Write(const SoundRef& v, const WriteContext&) {
  if (v.IsNone()) return nullptr;
  // The defaults come from a fresh reference, so they follow the struct if it changes. A sound
  // that differs only by a gain of 0.6 is written as an object with just clip and gain; one with
  // no difference is written as its bare path.
  const SoundRef plain(v.clip);
  if (v.gain == plain.gain && v.pitch == plain.pitch && v.pitchSpread == plain.pitchSpread &&
      v.voices == plain.voices && v.ducksMusic == plain.ducksMusic)
    return v.clip;
  Json out{{"clip", v.clip}};
  if (v.gain != plain.gain) out["gain"] = ContentValues::WriteFloat(v.gain);
  if (v.pitch != plain.pitch) out["pitch"] = ContentValues::WriteFloat(v.pitch);
  if (v.pitchSpread != plain.pitchSpread) out["pitchSpread"] = ContentValues::WriteFloat(v.pitchSpread);
  if (v.voices != plain.voices) out["voices"] = v.voices;
  if (v.ducksMusic) out["ducksMusic"] = true;
  return out;
}

}  // namespace Engine
