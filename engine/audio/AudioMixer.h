#pragma once
// AudioMixer: our mixer. A fixed set of voices, each playing a decoded SoundClip at its own gain,
// pan and pitch, summed into two buses (effects and music) with their own gains; music cross-fades
// and ducks under voices that ask for it; a per-clip voice limit steals the oldest voice of that
// clip; a limiter keeps the sum out of clipping.
//
// Two threads meet here. The game thread queues commands (Play, Stop, gains, pause) into a
// preallocated queue and hands the whole queue over with Submit. The mixing side (the sound
// device's thread, or the game thread itself when the mix is rendered to a file) takes the
// handed-over queue at the start of each Render. The only lock either side takes guards the swap
// of the two queues, and nothing here allocates after construction: voices, queues and mixing
// buffers are all made up front.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Engine {

class SoundClip;

enum class SoundBus : uint8_t { Effects, Music };

// How a voice starts.
struct VoiceStart {
  const SoundClip* clip = nullptr;  // must stay alive while the voice may play it
  float gain = 1.0f;
  float pan = 0.0f;    // -1 left .. 1 right
  float pitch = 1.0f;  // playback speed; 2 is an octave up
  SoundBus bus = SoundBus::Effects;
  bool loop = false;
  bool pausable = false;    // a game-world sound: holds while the game is paused
  bool ducksMusic = false;  // the music bus is turned down while this voice plays
  int maxVoices = 0;        // at most this many voices of the same clip at once (0: no limit)
  float fadeInSeconds = 0.0f;
  // Music: every other music voice fades out over fadeInSeconds while this one fades in.
  bool replacesMusic = false;
};

class AudioMixer {
 public:
  static constexpr int MAX_VOICES = 64;
  static constexpr int QUEUE_CAPACITY = 1024;
  static constexpr int BLOCK_FRAMES = 256;  // Render mixes in blocks of at most this many frames
  // The music bus's gain while a ducking voice plays, and how fast it goes down and comes back.
  static constexpr float DUCK_LEVEL = 0.35f;
  static constexpr float DUCK_ATTACK_SECONDS = 0.06f;
  static constexpr float DUCK_RELEASE_SECONDS = 0.6f;
  // A stolen voice fades out this fast instead of cutting off with a click.
  static constexpr float STEAL_FADE_SECONDS = 0.01f;

  explicit AudioMixer(int outputRate = 44100);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  int OutputRate() const { return outputRate_; }

  // --- game thread: queued until the next Submit ---
  // Answers the new voice's id (never 0), or 0 when the queue is full and the play was dropped.
  uint32_t Play(const VoiceStart& start);
  void Stop(uint32_t voice, float fadeSeconds = 0.02f);
  // Fades out every music voice.
  void StopMusic(float fadeSeconds);
  void SetBusGain(SoundBus bus, float gain, float rampSeconds = 0.05f);
  void SetMasterGain(float gain, float rampSeconds = 0.05f);
  // Holds (or releases) every pausable voice; new pausable voices start held while paused.
  void SetPaused(bool paused);
  void StopAll();
  // Hands the queued commands to the mixing side. If it has not yet taken the previous batch,
  // the commands stay queued and go with the next Submit, in order.
  void Submit();
  // Commands dropped because the queue was full (a burst of thousands of plays in one frame).
  int DroppedCommands() const { return dropped_; }

  // --- mixing side ---
  // Applies the handed-over commands, then mixes `frames` stereo frames (interleaved L, R) into
  // `out`, overwriting it. Never allocates; locks only for the swap of the queues.
  void Render(float* out, int frames);
  // Voices playing or held, as of the last Render (readable from any thread).
  int ActiveVoiceCount() const { return activeCount_.load(std::memory_order_relaxed); }
  // Frames rendered so far.
  int64_t RenderedFrames() const { return renderedFrames_; }

 private:
  enum class Op : uint8_t { Play, Stop, StopMusic, BusGain, MasterGain, Pause, StopAll };
  struct Command {
    Op op = Op::Play;
    uint32_t voice = 0;
    VoiceStart start;
    float value = 0.0f;    // gain, or the pause flag
    float seconds = 0.0f;  // fade or ramp
  };
  struct Voice {
    const SoundClip* clip = nullptr;  // nullptr: the slot is free
    uint32_t id = 0;
    uint64_t order = 0;    // start order, for stealing the oldest
    uint64_t position = 0;  // 32.32 fixed-point frame index into the clip
    uint64_t step = 0;      // 32.32 fixed-point frames per output frame
    float gainLeft = 1.0f, gainRight = 1.0f;
    float fade = 1.0f, fadeTarget = 1.0f, fadeStep = 0.0f;  // per output frame
    bool stopping = false;  // ends once its fade reaches 0
    bool loop = false, pausable = false, ducksMusic = false;
    SoundBus bus = SoundBus::Effects;
  };
  struct Ramp {
    float value = 1.0f, target = 1.0f, step = 0.0f;
    void Set(float to, float seconds, int rate);
    float Next() {
      if (value != target) {
        value += step;
        if ((step > 0.0f && value >= target) || (step < 0.0f && value <= target) || step == 0.0f) value = target;
      }
      return value;
    }
  };

  void Queue(const Command& command);
  void ApplyCommands();
  void StartVoice(const VoiceStart& start, uint32_t id);
  Voice* FreeSlot();
  void FadeOut(Voice& voice, float seconds);
  void RenderBlock(float* out, int frames);
  void MixVoice(Voice& voice, float* bus, int frames);

  const int outputRate_;
  // Game side.
  uint32_t nextId_ = 1;
  int dropped_ = 0;
  std::vector<Command> staging_;
  // Shared: the batch handed over and not yet taken.
  std::mutex swapLock_;
  std::vector<Command> pending_;
  // Mixing side.
  std::vector<Command> working_;
  std::array<Voice, MAX_VOICES> voices_{};
  uint64_t nextOrder_ = 1;
  bool paused_ = false;
  Ramp busGain_[2];
  Ramp master_;
  Ramp duck_;
  float limiterGain_ = 1.0f;
  int64_t renderedFrames_ = 0;
  std::atomic<int> activeCount_{0};
  std::array<float, 2 * BLOCK_FRAMES> effects_{};
  std::array<float, 2 * BLOCK_FRAMES> music_{};
};

}  // namespace Engine
