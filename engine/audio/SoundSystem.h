#pragma once
// SoundSystem: the world's sound. Game code plays SoundRefs through it (or through the Sounds
// helpers below, which find it through a component's world); it turns each into a voice of its
// AudioMixer and hands the frame's plays to the mixer at the end of the frame.
//
// Where the mix goes is chosen once: the sound device (the window build), a sink rendered on the
// game thread at the world's own clock (--audio-out: each frame end mixes exactly the frame's
// length, so a fast headless run still writes real-length sound), or nowhere (headless, tests):
// then plays cost nothing.
//
// A sound played at a position is a game-world sound: panned and turned down by the listener,
// held while the game is paused (time scale 0: the skill offer). A sound played without one is
// an interface sound (taps, popups, stingers) and always plays. Music loops on its own bus and
// cross-fades when it changes. The Sound and Music switches are the two buses' gains.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundRef.h"
#include "engine/audio/SoundSink.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Vec3.h"

namespace Engine {

class SoundClip;
class SoundDevice;
class SoundListener;

class SoundSystem : public WorldSystem {
 public:
  static constexpr int OUTPUT_RATE = 44100;
  static constexpr float DEFAULT_MUSIC_FADE_SECONDS = 1.5f;

  explicit SoundSystem(World& world);
  ~SoundSystem() override;
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  // The world's sound system; nullptr when it has none.
  static SoundSystem* Of(const World* world);

  // --- output ---
  // Opens the sound device; false, with the reason, when there is none (the game stays silent).
  bool OpenDevice(std::string& why);
  const SoundDevice* Device() const { return device_.get(); }
  // Renders the mix on the game thread into `sink` (not owned; it must outlive the system or be
  // replaced by nullptr). The clock starts at the world's current unscaled time.
  void RenderTo(ISoundSink* sink);
  bool HasOutput() const { return device_ != nullptr || sink_ != nullptr; }

  // --- playing ---
  void Play(const SoundRef& sound);
  void PlayAt(const SoundRef& sound, const Vec3& position);
  // Loops `music` on the music bus, cross-fading from what played before; the music already
  // playing is left alone. None fades the music out.
  void PlayMusic(const SoundRef& music, float fadeSeconds = DEFAULT_MUSIC_FADE_SECONDS);
  void StopMusic(float fadeSeconds = DEFAULT_MUSIC_FADE_SECONDS);
  // The path of the music playing ("" for none).
  const std::string& MusicPath() const { return musicPath_; }

  // The player's switches: effects (every sound but music) and music, applied at once.
  void SetEffectsOn(bool on);
  void SetMusicOn(bool on);
  bool EffectsOn() const { return effectsOn_; }
  bool MusicOn() const { return musicOn_; }

  SoundListener* Listener() const { return listener_.Get(); }
  void SetListener(SoundListener* listener);

  AudioMixer& Mixer() { return mixer_; }
  // Whether world sounds are held (the game is paused).
  bool IsPaused() const { return paused_; }

  void OnFrameEnd() override;

 private:
  uint32_t Start(const SoundRef& sound, float gain, float pan, bool world);
  const SoundClip* Hold(const SoundRef& sound);

  World& world_;
  AudioMixer mixer_;
  std::unique_ptr<SoundDevice> device_;
  ISoundSink* sink_ = nullptr;
  int64_t sinkStartFrame_ = 0;  // the world's clock, in output frames, when the sink was set
  int64_t sinkFrames_ = 0;      // frames written to the sink
  std::array<float, 2 * AudioMixer::BLOCK_FRAMES> scratch_{};
  Random pitchRandom_;  // its own: sound never draws from the game's generator
  Ref<SoundListener> listener_;
  // Every clip a voice may still be playing stays alive here until the system goes.
  std::unordered_map<const SoundClip*, std::shared_ptr<const SoundClip>> held_;
  std::string musicPath_;
  bool paused_ = false;
  bool effectsOn_ = true;
  bool musicOn_ = true;
};

// Playing from a component: each finds the SoundSystem of the component's world and does
// nothing without one or for a sound that is none.
struct Sounds {
  // An interface sound (centred, plays while the game is paused).
  static void Ui(const Component& from, const SoundRef& sound);
  // A world sound at the component's node.
  static void Here(const Component& from, const SoundRef& sound);
  static void At(const Component& from, const SoundRef& sound, const Vec3& position);
  static void Music(const Component& from, const SoundRef& music,
                    float fadeSeconds = SoundSystem::DEFAULT_MUSIC_FADE_SECONDS);
};

}  // namespace Engine
