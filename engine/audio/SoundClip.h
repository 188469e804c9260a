#pragma once
// SoundClip: a sound decoded whole when it loads, as 32-bit float samples (interleaved when it
// has two channels) at the file's own rate. The mixer reads it in place, resampling by the
// voice's pitch and the ratio of the clip's rate to the output's, so nothing is decoded while
// sound plays.
//
// Clips load through the asset cache like every asset: Assets::Load<SoundClip>("Audio/Shot")
// finds "Audio/Shot.wav" or "Audio/Shot.ogg" (16-bit or 8-bit PCM or 32-bit float WAV, Ogg
// Vorbis). A file that cannot be read or decoded throws an error naming what is wrong with it.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class SoundClip {
 public:
  SoundClip() = default;
  // Samples interleaved by channel (1 or 2 channels), at `sampleRate` frames a second.
  SoundClip(std::vector<float> samples, int channels, int sampleRate);

  // Decoding; each throws ArgumentError with what is wrong with the bytes.
  static SoundClip FromWav(std::span<const uint8_t> bytes);
  static SoundClip FromOgg(std::span<const uint8_t> bytes);
  // By the file's extension (".wav", ".ogg"); the error names the file.
  static SoundClip FromFile(const std::filesystem::path& file);

  const std::vector<float>& Samples() const { return samples_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  // Frames: one sample per channel.
  int64_t FrameCount() const { return channels_ > 0 ? static_cast<int64_t>(samples_.size()) / channels_ : 0; }
  double DurationSeconds() const { return sampleRate_ > 0 ? static_cast<double>(FrameCount()) / sampleRate_ : 0.0; }

 private:
  std::vector<float> samples_;
  int channels_ = 1;
  int sampleRate_ = 44100;
};

}  // namespace Engine
