#pragma once
// WavWriter: a mix written as it is rendered into a 16-bit stereo PCM WAV file. The header's
// lengths are filled in by Close (or the destructor), so a run stopped half way still leaves a
// file that most players read up to where it stopped.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "engine/audio/SoundSink.h"

namespace Engine {

class WavWriter : public ISoundSink {
 public:
  // Throws InvalidOperationError when the file cannot be created.
  WavWriter(const std::filesystem::path& file, int sampleRate);
  ~WavWriter() override;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  void Write(const float* stereo, int frames) override;
  // Completes the header and closes the file; false (with an error in the log) when a write failed.
  bool Close();

  int64_t Frames() const { return frames_; }
  int SampleRate() const { return sampleRate_; }
  // Samples that reached full scale (each channel counts).
  int64_t FullScaleSamples() const { return fullScale_; }

 private:
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  int sampleRate_;
  int64_t frames_ = 0;
  int64_t fullScale_ = 0;
  bool failed_ = false;
  std::array<int16_t, 2048> buffer_{};
};

}  // namespace Engine
