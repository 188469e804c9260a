// The mixer's cost: one 10 ms block (441 frames at 44.1 kHz) with 32 voices playing. The budget
// is 0.2 ms a block (2% of the time it covers), on the device's thread: the Time column is the
// cost of one block.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundClip.h"

namespace {

std::shared_ptr<const Engine::SoundClip> Tone(int channels, int rate, float seconds, float hz) {
  const int frames = static_cast<int>(seconds * rate);
  std::vector<float> s(static_cast<size_t>(frames * channels));
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) s[static_cast<size_t>(i * channels + c)] = 0.1f * std::sin(6.2831853f * hz * i / rate);
  return std::make_shared<const Engine::SoundClip>(std::move(s), channels, rate);
}

// `voices` voices: a stereo music loop and the rest effects at 22.05 kHz, each at its own pitch
// and pan, looping so every one plays through the whole run.
void MixBlock(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  Engine::AudioMixer mixer(44100);
  auto music = Tone(2, 22050, 8.0f, 220.0f);
  auto effect = Tone(1, 22050, 0.5f, 660.0f);
  Engine::VoiceStart start;
  start.clip = music.get();
  start.bus = Engine::SoundBus::Music;
  start.loop = true;
  mixer.Play(start);
  for (int i = 1; i < voices; ++i) {
    Engine::VoiceStart v;
    v.clip = effect.get();
    v.loop = true;
    v.pitch = 0.9f + 0.01f * i;
    v.pan = -0.8f + 1.6f * i / voices;
    v.gain = 0.05f;
    v.pausable = i % 2 == 0;
    mixer.Play(v);
  }
  mixer.Submit();
  std::vector<float> out(2 * 441);
  mixer.Render(out.data(), 441);
  for (auto _ : state) {
    mixer.Submit();
    mixer.Render(out.data(), 441);
    benchmark::DoNotOptimize(out.data());
  }
  if (mixer.ActiveVoiceCount() != voices) state.SkipWithError("not every voice played");
}
BENCHMARK(MixBlock)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
