#pragma once
// ISoundSink: where a mix rendered on the game thread goes (a WAV file, memory in tests).
#include <cstdint>
#include <vector>

namespace Engine {

class ISoundSink {
 public:
  virtual ~ISoundSink() = default;
  // `frames` stereo frames, interleaved left, right, each in -1 .. 1.
  virtual void Write(const float* stereo, int frames) = 0;
};

// Keeps everything written, for tests and tools that look at the mix.
class SoundRecording : public ISoundSink {
 public:
  void Write(const float* stereo, int frames) override { samples.insert(samples.end(), stereo, stereo + 2 * frames); }
  int64_t Frames() const { return static_cast<int64_t>(samples.size() / 2); }
  std::vector<float> samples;  // interleaved left, right
};

}  // namespace Engine
