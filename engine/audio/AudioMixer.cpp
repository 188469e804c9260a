/*
 * Carries commands from the game thread to the mixing side and turns voices into stereo output.
 * Public calls append to staging_, Submit swaps it into pending_, and Render swaps that into
 * working_ and applies it before mixing. RenderBlock then has MixVoice add the voices to the
 * effects or music buffer, and runs the sum through the gain ramps, the ducking and the limiter. A
 * slot is in use exactly while its clip pointer is set, so clearing that pointer is how a voice
 * ends.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/SoundClip.h"

namespace Engine {

namespace {

// 2^-32: turns the low half of a 32.32 position into a fraction of a frame, so 0x80000000 becomes
// 0.5.
constexpr float FRACTION = 1.0f / 4294967296.0f;
// The limiter keeps the sum's peaks at this level; it lets go again over about a quarter second.
constexpr float LIMIT = 0.97f;
constexpr float LIMITER_RELEASE_SECONDS = 0.25f;

// Rounds to the nearest frame, so 0.01 s at 44100 Hz is 441. Negative times give 0, which callers
// take as "at once".
int FramesOf(float seconds, int rate) { return std::max(0, static_cast<int>(std::lround(seconds * static_cast<float>(rate)))); }

// Balance rather than equal power: a centred sound keeps its full level in both ears and the far
// ear never drops below a third, which keeps a phone speaker's sound whole.
void PanGains(float pan, float gain, float& left, float& right) {
  // Pan 0.5 gives 0.65 of the gain on the left and all of it on the right. Unclamped, a pan of 2
  // would make the left gain negative.
  pan = std::clamp(pan, -1.0f, 1.0f);
  left = gain * (pan > 0.0f ? 1.0f - 0.7f * pan : 1.0f);
  right = gain * (pan < 0.0f ? 1.0f + 0.7f * pan : 1.0f);
}

}  // namespace

// Ramps from the present value, so a new target halfway through causes no jump. Going from 1 to
// 0.35 in 0.06 s at 44100 Hz takes 2646 steps of about -0.000246.
void AudioMixer::Ramp::Set(float to, float seconds, int rate) {
  target = to;
  const int frames = FramesOf(seconds, rate);
  if (frames <= 0) {
    value = to;
    step = 0.0f;
  } else {
    step = (to - value) / static_cast<float>(frames);
  }
}

AudioMixer::AudioMixer(int outputRate) : outputRate_(outputRate) {
  // The swaps pass these three buffers around, so each needs the full capacity; the size checks in
  // Queue and Play then keep push_back from reallocating.
  staging_.reserve(QUEUE_CAPACITY);
  pending_.reserve(QUEUE_CAPACITY);
  working_.reserve(QUEUE_CAPACITY);
  duck_.value = duck_.target = 1.0f;
}

// --- game thread ---

void AudioMixer::Queue(const Command& command) {
  if (staging_.size() >= QUEUE_CAPACITY) {
    ++dropped_;
    return;
  }
  staging_.push_back(command);
}

// The id is chosen here, before the voice exists, so a Stop in the same batch can already name it.
// A missing or empty clip also answers 0, without counting as dropped.
uint32_t AudioMixer::Play(const VoiceStart& start) {
  if (start.clip == nullptr || start.clip->FrameCount() == 0) return 0;
  if (staging_.size() >= QUEUE_CAPACITY) {
    ++dropped_;
    return 0;
  }
  Command command;
  command.op = Op::Play;
  command.voice = nextId_++;
  // After 4294967295 the counter wraps to 0, which means "no voice", so it moves on to 1.
  if (nextId_ == 0) nextId_ = 1;
  command.start = start;
  staging_.push_back(command);
  return command.voice;
}

void AudioMixer::Stop(uint32_t voice, float fadeSeconds) {
  Command command;
  command.op = Op::Stop;
  command.voice = voice;
  command.seconds = fadeSeconds;
  Queue(command);
}

void AudioMixer::StopMusic(float fadeSeconds) {
  Command command;
  command.op = Op::StopMusic;
  command.seconds = fadeSeconds;
  Queue(command);
}

void AudioMixer::SetBusGain(SoundBus bus, float gain, float rampSeconds) {
  Command command;
  command.op = Op::BusGain;
  command.start.bus = bus;
  command.value = gain;
  command.seconds = rampSeconds;
  Queue(command);
}

void AudioMixer::SetMasterGain(float gain, float rampSeconds) {
  Command command;
  command.op = Op::MasterGain;
  command.value = gain;
  command.seconds = rampSeconds;
  Queue(command);
}

void AudioMixer::SetPaused(bool paused) {
  Command command;
  command.op = Op::Pause;
  command.value = paused ? 1.0f : 0.0f;
  Queue(command);
}

void AudioMixer::StopAll() {
  Command command;
  command.op = Op::StopAll;
  Queue(command);
}

void AudioMixer::Submit() {
  if (staging_.empty()) return;
  std::lock_guard<std::mutex> lock(swapLock_);
  // Swapping while the last batch still waits would bring its commands back into staging_ and send
  // the newer ones first.
  if (pending_.empty()) std::swap(staging_, pending_);
}

// --- mixing side ---

void AudioMixer::ApplyCommands() {
  {
    std::lock_guard<std::mutex> lock(swapLock_);
    // working_ was cleared at the end of the previous call, so pending_ comes out empty and Submit
    // can hand over again.
    std::swap(pending_, working_);
  }
  for (const Command& c : working_) {
    switch (c.op) {
      case Op::Play: StartVoice(c.start, c.voice); break;
      case Op::Stop:
        for (Voice& v : voices_)
          if (v.clip != nullptr && v.id == c.voice) FadeOut(v, c.seconds);
        break;
      case Op::StopMusic:
        for (Voice& v : voices_)
          if (v.clip != nullptr && v.bus == SoundBus::Music) FadeOut(v, c.seconds);
        break;
      case Op::BusGain: busGain_[static_cast<int>(c.start.bus)].Set(std::max(0.0f, c.value), c.seconds, outputRate_); break;
      case Op::MasterGain: master_.Set(std::max(0.0f, c.value), c.seconds, outputRate_); break;
      case Op::Pause: paused_ = c.value != 0.0f; break;
      case Op::StopAll:
        // Cuts without a fade. Plays queued after this one in the same batch still start.
        for (Voice& v : voices_) v.clip = nullptr;
        break;
    }
  }
  working_.clear();
}

// Starts from the current fade, so a voice caught halfway through its fade-in goes down from
// there. A time that rounds to no frames frees the slot at once.
void AudioMixer::FadeOut(Voice& v, float seconds) {
  const int frames = FramesOf(seconds, outputRate_);
  v.stopping = true;
  v.fadeTarget = 0.0f;
  if (frames <= 0) {
    v.clip = nullptr;
    return;
  }
  v.fadeStep = -v.fade / static_cast<float>(frames);
}

AudioMixer::Voice* AudioMixer::FreeSlot() {
  for (Voice& v : voices_)
    if (v.clip == nullptr) return &v;
  // Every slot is busy: take the oldest effect, preferring one already on its way out; music is
  // never taken.
  Voice* oldest = nullptr;
  // With order 3 still playing and order 9 stopping, 9 is taken although it is younger. The result
  // is nullptr when music fills every slot.
  for (Voice& v : voices_) {
    if (v.bus == SoundBus::Music) continue;
    if (oldest == nullptr || (v.stopping && !oldest->stopping) ||
        (v.stopping == oldest->stopping && v.order < oldest->order))
      oldest = &v;
  }
  return oldest;
}

void AudioMixer::StartVoice(const VoiceStart& start, uint32_t id) {
  if (start.clip == nullptr || start.clip->FrameCount() == 0) return;
  if (start.maxVoices > 0) {
    // At the clip's limit the oldest of its voices makes way (a short fade, not a click).
    int playing = 0;
    Voice* oldest = nullptr;
    for (Voice& v : voices_) {
      // Voices already fading out don't count towards the limit. With maxVoices 3 and three
      // playing, the oldest fades and two remain beside the new one; free slots never match, as
      // start.clip is set.
      if (v.clip != start.clip || v.stopping) continue;
      ++playing;
      if (oldest == nullptr || v.order < oldest->order) oldest = &v;
    }
    if (playing >= start.maxVoices && oldest != nullptr) FadeOut(*oldest, STEAL_FADE_SECONDS);
  }
  // Done before the new voice has its slot, or it would fade itself out. Voices already stopping
  // keep the fade they have.
  if (start.replacesMusic)
    for (Voice& v : voices_)
      if (v.clip != nullptr && v.bus == SoundBus::Music && !v.stopping) FadeOut(v, std::max(start.fadeInSeconds, 0.02f));
  Voice* slot = FreeSlot();
  if (slot == nullptr) return;
  Voice& v = *slot;
  // Clears what the slot's last user left behind, such as its position and stopping flag.
  v = Voice{};
  v.clip = start.clip;
  v.id = id;
  v.order = nextOrder_++;
  // A 22050 Hz clip at pitch 1 on a 44100 Hz output moves 0.5 frames at a time, stored as
  // 2147483648. The lower pitch bound also keeps the step above zero, and MixVoice divides by it.
  const double rate = static_cast<double>(start.clip->SampleRate()) / outputRate_ * std::clamp(start.pitch, 0.125f, 8.0f);
  v.step = static_cast<uint64_t>(std::llround(rate * 4294967296.0));
  PanGains(start.pan, std::max(0.0f, start.gain), v.gainLeft, v.gainRight);
  v.loop = start.loop;
  v.pausable = start.pausable;
  v.ducksMusic = start.ducksMusic;
  v.bus = start.bus;
  const int fadeFrames = FramesOf(start.fadeInSeconds, outputRate_);
  if (fadeFrames > 0) {
    v.fade = 0.0f;
    v.fadeTarget = 1.0f;
    v.fadeStep = 1.0f / static_cast<float>(fadeFrames);
  }
}

// Adds to the bus rather than overwriting it, so voices sum. It works in runs, writing position
// and fade back after each, and a voice that ends midway leaves the rest of the block as it was.
void AudioMixer::MixVoice(Voice& v, float* bus, int frames) {
  const SoundClip& clip = *v.clip;
  const float* s = clip.Samples().data();
  const bool stereo = clip.Channels() == 2;
  const uint64_t count = static_cast<uint64_t>(clip.FrameCount());
  const uint64_t end = count << 32;
  const uint64_t lastPair = (count - 1) << 32;  // below this, frame idx + 1 exists
  int i = 0;
  while (i < frames) {
    // A step of more than one frame (a raised pitch) can carry the run past the last frame.
    if (v.position >= end) {
      if (!v.loop) {
        v.clip = nullptr;
        return;
      }
      // The remainder keeps the overshoot, so a 100-frame loop at 100.25 goes on from 0.25 and
      // stays in time.
      v.position %= end;
    }
    // The run of frames with nothing to decide: inside the clip and in one stretch of fade.
    int run = frames - i;
    if (v.position < lastPair) {
      // Rounds up to count the output frames that start below lastPair. From 5.0 with lastPair 9
      // and a step of 1.5 that is 3: 5.0, 6.5 and 8.0.
      const uint64_t untilEdge = (lastPair - v.position + v.step - 1) / v.step;
      if (untilEdge < static_cast<uint64_t>(run)) run = static_cast<int>(untilEdge);
    } else {
      run = 1;
    }
    bool fading = v.fade != v.fadeTarget;
    if (fading && v.fadeStep != 0.0f) {
      const float left = (v.fadeTarget - v.fade) / v.fadeStep;
      // The run stops where the fade arrives: from 0.5 to 0 at -0.002 is 250 frames. At least one
      // frame keeps the loop moving.
      const int fadeFrames = std::max(1, static_cast<int>(std::ceil(left)));
      run = std::min(run, fadeFrames);
    }
    // v.fadeStep is not reset when a fade completes, so it must be ignored once the target is
    // reached.
    const float gl = v.gainLeft, gr = v.gainRight, fadeStep = fading ? v.fadeStep : 0.0f;
    float fade = v.fade;
    uint64_t pos = v.position;
    const uint64_t step = v.step;
    float* out = bus + 2 * i;
    if (pos < lastPair) {
      if (!stereo) {
        for (int k = 0; k < run; ++k) {
          const uint64_t idx = pos >> 32;
          const float frac = static_cast<float>(pos & 0xFFFFFFFFu) * FRACTION;
          const float a = s[idx];
          // Linear interpolation: at 10.25 this is three quarters of frame 10 and one quarter of
          // frame 11.
          const float x = (a + (s[idx + 1] - a) * frac) * fade;
          out[2 * k] += x * gl;
          out[2 * k + 1] += x * gr;
          fade += fadeStep;
          pos += step;
        }
      } else {
        for (int k = 0; k < run; ++k) {
          const uint64_t idx = pos >> 32;
          const float frac = static_cast<float>(pos & 0xFFFFFFFFu) * FRACTION;
          const float* f = s + 2 * idx;
          out[2 * k] += (f[0] + (f[2] - f[0]) * frac) * fade * gl;
          out[2 * k + 1] += (f[1] + (f[3] - f[1]) * frac) * fade * gr;
          fade += fadeStep;
          pos += step;
        }
      }
    } else {
      // The last frame: towards the first one when looping, towards silence otherwise.
      const uint64_t idx = pos >> 32;
      const float frac = static_cast<float>(pos & 0xFFFFFFFFu) * FRACTION;
      const int ch = stereo ? 2 : 1;
      for (int c = 0; c < 2; ++c) {
        const int sc = stereo ? c : 0;
        const float a = s[idx * ch + sc];
        const float b = v.loop ? s[sc] : 0.0f;
        out[c] += (a + (b - a) * frac) * fade * (c == 0 ? gl : gr);
      }
      fade += fadeStep;
      pos += step;
      if (pos >= end) {
        if (!v.loop) {
          v.clip = nullptr;
          return;
        }
        pos %= end;
      }
    }
    v.position = pos;
    v.fade = fade;
    i += run;
    // Repeated adding rarely lands exactly on the target, so reaching or passing it snaps the fade
    // there.
    if (fading && ((v.fadeStep > 0.0f && v.fade >= v.fadeTarget) || (v.fadeStep < 0.0f && v.fade <= v.fadeTarget) ||
                   v.fadeStep == 0.0f)) {
      v.fade = v.fadeTarget;
      if (v.stopping && v.fadeTarget <= 0.0f) {
        v.clip = nullptr;
        return;
      }
    }
  }
}

// frames must not exceed BLOCK_FRAMES, the size of both bus buffers.
void AudioMixer::RenderBlock(float* out, int frames) {
  const int samples = 2 * frames;
  std::fill(effects_.begin(), effects_.begin() + samples, 0.0f);
  std::fill(music_.begin(), music_.begin() + samples, 0.0f);
  bool ducking = false;
  int active = 0;
  for (Voice& v : voices_) {
    if (v.clip == nullptr) continue;
    ++active;
    // A held voice counts as active but keeps its position and fade, and doesn't duck the music.
    if (paused_ && v.pausable) continue;
    if (v.ducksMusic) ducking = true;
    MixVoice(v, v.bus == SoundBus::Music ? music_.data() : effects_.data(), frames);
  }
  activeCount_.store(active, std::memory_order_relaxed);
  const float duckTarget = ducking ? DUCK_LEVEL : 1.0f;
  // Set only on a change: setting it again each block would restart the ramp at full length, and
  // it would keep slowing down short of its target.
  if (duck_.target != duckTarget)
    duck_.Set(duckTarget, ducking ? DUCK_ATTACK_SECONDS : DUCK_RELEASE_SECONDS, outputRate_);
  // The share of the gap to full gain left after one frame, about 0.99991 at 44100 Hz; after a
  // quarter second roughly 37% of the gap remains.
  const float release = 1.0f - 1.0f / (LIMITER_RELEASE_SECONDS * static_cast<float>(outputRate_));
  // The indexes follow the order of SoundBus, which ApplyCommands also uses to pick a ramp.
  Ramp& fx = busGain_[0];
  Ramp& mu = busGain_[1];
  for (int i = 0; i < frames; ++i) {
    // Next moves its ramp one frame on, so it must run exactly once per ramp and frame.
    const float g = master_.Next();
    const float gf = fx.Next() * g;
    const float gm = mu.Next() * duck_.Next() * g;
    float l = effects_[2 * i] * gf + music_[2 * i] * gm;
    float r = effects_[2 * i + 1] * gf + music_[2 * i + 1] * gm;
    // A peak limiter: down at once to keep a loud peak at LIMIT, back up slowly.
    const float peak = std::max(std::fabs(l), std::fabs(r)) * limiterGain_;
    // A peak of 1.94 at gain 1 brings the gain to 0.5 and the output to 0.97. Both ears share the
    // gain, which keeps the balance.
    if (peak > LIMIT) limiterGain_ *= LIMIT / peak;
    l *= limiterGain_;
    r *= limiterGain_;
    limiterGain_ = 1.0f - (1.0f - limiterGain_) * release;
    out[2 * i] = std::clamp(l, -1.0f, 1.0f);
    out[2 * i + 1] = std::clamp(r, -1.0f, 1.0f);
  }
}

void AudioMixer::Render(float* out, int frames) {
  // Commands take effect at the start of a call, not between its blocks.
  ApplyCommands();
  while (frames > 0) {
    const int n = std::min(frames, BLOCK_FRAMES);
    RenderBlock(out, n);
    out += 2 * n;
    frames -= n;
    renderedFrames_ += n;
  }
}

}  // namespace Engine
