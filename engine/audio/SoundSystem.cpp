/*
 * Turns sound references into mixer voices and moves the mix along once a frame. Effects go
 * through Start and music through PlayMusic; both need an output and both call Hold first, because
 * a voice carries only a raw pointer to its clip. OnFrameEnd passes on a change of pause, renders
 * the sink up to the world's clock, then submits the new plays, in that order.
 */
#include "engine/audio/SoundSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioReflection.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundDevice.h"
#include "engine/audio/SoundListener.h"
#include "engine/core/Component.h"
#include "engine/core/SceneNode.h"

namespace Engine {

namespace {
constexpr float SWITCH_RAMP_SECONDS = 0.08f;
// Fixed, so the same plays in the same order get the same pitch variations in every run.
constexpr uint64_t PITCH_SEED = 0x50C4D5EEDULL;
}  // namespace

SoundSystem::SoundSystem(World& world) : world_(world), mixer_(OUTPUT_RATE), pitchRandom_(PITCH_SEED) {
  RegisterAudioContent();
  held_.reserve(128);
  musicPath_.reserve(128);
}

SoundSystem::~SoundSystem() {
  // Members are destroyed in reverse order of declaration, so without this held_ would release the
  // clips while the device was still open.
  device_.reset();  // the device's thread stops before the clips it plays go
}

SoundSystem* SoundSystem::Of(const World* world) { return world != nullptr ? world->GetSystem<SoundSystem>() : nullptr; }

bool SoundSystem::OpenDevice(std::string& why) {
  if (device_) return true;
  device_ = SoundDevice::Open(mixer_, why);
  return device_ != nullptr;
}

void SoundSystem::RenderTo(ISoundSink* sink) {
  sink_ = sink;
  // The current time becomes the sink's frame zero: set at 2 s this is 88200, and a frame ending
  // at 2.5 s then has a target of 22050.
  sinkStartFrame_ = std::llround(world_.GetTime().unscaledTime * OUTPUT_RATE);
  sinkFrames_ = 0;
}

void SoundSystem::SetListener(SoundListener* listener) { listener_ = listener; }

const SoundClip* SoundSystem::Hold(const SoundRef& sound) {
  const SoundClip* clip = sound.Clip();
  if (clip == nullptr) return nullptr;
  // The reference may be changed or destroyed while its voice still plays, so the system takes its
  // own share of the clip, once per clip.
  if (held_.find(clip) == held_.end()) held_.emplace(clip, sound.SharedClip());
  return clip;
}

uint32_t SoundSystem::Start(const SoundRef& sound, float gain, float pan, bool world) {
  // Checked before Hold, so without an output no clip is loaded.
  if (sound.IsNone() || !HasOutput()) return 0;
  const SoundClip* clip = Hold(sound);
  if (clip == nullptr) return 0;
  VoiceStart start;
  start.clip = clip;
  start.gain = sound.gain * gain;
  start.pan = pan;
  start.pitch = sound.pitch;
  // With a pitchSpread of 0.1, a random value of 0.75 multiplies the pitch by 1.05 and 0.5 leaves
  // it alone. A sound without spread draws no number.
  if (sound.pitchSpread > 0.0f) start.pitch *= 1.0f + sound.pitchSpread * (2.0f * pitchRandom_.Value() - 1.0f);
  start.pausable = world;
  start.ducksMusic = sound.ducksMusic;
  start.maxVoices = sound.voices;
  return mixer_.Play(start);
}

void SoundSystem::Play(const SoundRef& sound) { Start(sound, 1.0f, 0.0f, false); }

void SoundSystem::PlayAt(const SoundRef& sound, const Vec3& position) {
  float gain = 1.0f, pan = 0.0f;
  if (const SoundListener* listener = listener_.Get()) listener->Hear(position, gain, pan);
  Start(sound, gain, pan, true);
}

void SoundSystem::PlayMusic(const SoundRef& music, float fadeSeconds) {
  if (music.IsNone()) return StopMusic(fadeSeconds);
  // Only the path is compared, so asking for the playing music with another gain or pitch changes
  // nothing.
  if (music.clip == musicPath_ || !HasOutput()) return;
  const SoundClip* clip = Hold(music);
  // Music that cannot be loaded fades out the old track instead of letting it run on.
  if (clip == nullptr) return StopMusic(fadeSeconds);
  VoiceStart start;
  start.clip = clip;
  start.gain = music.gain;
  start.pitch = music.pitch;
  start.bus = SoundBus::Music;
  start.loop = true;
  start.fadeInSeconds = fadeSeconds;
  start.replacesMusic = true;
  // The path is recorded only when the mixer returns a voice, so a refused play can be asked for
  // again.
  if (mixer_.Play(start) != 0) musicPath_ = music.clip;
}

void SoundSystem::StopMusic(float fadeSeconds) {
  if (musicPath_.empty()) return;
  mixer_.StopMusic(fadeSeconds);
  musicPath_.clear();
}

void SoundSystem::SetEffectsOn(bool on) {
  effectsOn_ = on;
  mixer_.SetBusGain(SoundBus::Effects, on ? 1.0f : 0.0f, SWITCH_RAMP_SECONDS);
}

void SoundSystem::SetMusicOn(bool on) {
  musicOn_ = on;
  mixer_.SetBusGain(SoundBus::Music, on ? 1.0f : 0.0f, SWITCH_RAMP_SECONDS);
}

void SoundSystem::OnFrameEnd() {
  // Only a scale of exactly 0 is a pause; slow motion leaves world sounds playing.
  const bool paused = world_.GetTime().timeScale == 0.0f;
  if (paused != paused_) {
    paused_ = paused;
    mixer_.SetPaused(paused);
  }
  if (sink_ != nullptr) {
    // Everything up to this frame's time first, with what earlier frames asked for; this frame's
    // plays then start exactly at this frame's time.
    const int64_t target = std::llround(world_.GetTime().unscaledTime * OUTPUT_RATE) - sinkStartFrame_;
    // The target comes from the total time elapsed, so rounding does not build up from frame to
    // frame. Longer stretches are split because scratch_ holds BLOCK_FRAMES stereo frames.
    while (sinkFrames_ < target) {
      const int n = static_cast<int>(std::min<int64_t>(target - sinkFrames_, AudioMixer::BLOCK_FRAMES));
      mixer_.Render(scratch_.data(), n);
      sink_->Write(scratch_.data(), n);
      sinkFrames_ += n;
    }
  }
  mixer_.Submit();
}

// --- Sounds ---

void Sounds::Ui(const Component& from, const SoundRef& sound) {
  if (sound.IsNone()) return;
  if (SoundSystem* system = SoundSystem::Of(from.GetWorld())) system->Play(sound);
}

void Sounds::Here(const Component& from, const SoundRef& sound) {
  if (sound.IsNone() || from.Node() == nullptr) return;
  if (SoundSystem* system = SoundSystem::Of(from.GetWorld())) system->PlayAt(sound, from.Node()->Position());
}

void Sounds::At(const Component& from, const SoundRef& sound, const Vec3& position) {
  if (sound.IsNone()) return;
  if (SoundSystem* system = SoundSystem::Of(from.GetWorld())) system->PlayAt(sound, position);
}

void Sounds::Music(const Component& from, const SoundRef& music, float fadeSeconds) {
  // Unlike the helpers above, this passes on a sound that is none, which PlayMusic takes as a
  // request to stop.
  if (SoundSystem* system = SoundSystem::Of(from.GetWorld())) system->PlayMusic(music, fadeSeconds);
}

}  // namespace Engine
