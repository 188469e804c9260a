#pragma once
// Helpers of the audio tests: clips made in code, WAV bytes, a scratch assets folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace AudioTest {

inline std::filesystem::path DataDir() { return std::filesystem::path(CORVANE_TEST_DATA_DIR) / "audio"; }

// A mono clip of a constant level: easy to find in a mix.
inline std::shared_ptr<const Engine::SoundClip> Constant(float level, int frames, int rate = 44100) {
  return std::make_shared<const Engine::SoundClip>(std::vector<float>(static_cast<size_t>(frames), level), 1, rate);
}

// A mono clip counting up 0, 1/n, 2/n, ...: each output sample tells where in the clip it came from.
inline std::shared_ptr<const Engine::SoundClip> Ramp(int frames, int rate = 44100) {
  std::vector<float> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = static_cast<float>(i) / frames;
  return std::make_shared<const Engine::SoundClip>(std::move(s), 1, rate);
}

// The bytes of a PCM WAV file.
inline std::vector<uint8_t> Wav(int channels, int rate, int bits, const std::vector<int32_t>& samples, int format = 1) {
  std::vector<uint8_t> data;
  for (int32_t s : samples)
    for (int b = 0; b < bits / 8; ++b) data.push_back(static_cast<uint8_t>(static_cast<uint32_t>(s) >> (8 * b)));
  std::vector<uint8_t> out;
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  put(static_cast<uint32_t>(36 + data.size()), 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(static_cast<uint32_t>(format), 2);
  put(static_cast<uint32_t>(channels), 2);
  put(static_cast<uint32_t>(rate), 4);
  put(static_cast<uint32_t>(rate * channels * bits / 8), 4);
  put(static_cast<uint32_t>(channels * bits / 8), 2);
  put(static_cast<uint32_t>(bits), 2);
  tag("data");
  put(static_cast<uint32_t>(data.size()), 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// A short 16-bit mono tone, as a file's bytes.
inline std::vector<uint8_t> ToneWav(float seconds = 0.1f, int rate = 22050) {
  std::vector<int32_t> s;
  for (int i = 0; i < static_cast<int>(seconds * rate); ++i)
    s.push_back(static_cast<int32_t>(std::lround(16000.0 * std::sin(2.0 * 3.14159265 * 440.0 * i / rate))));
  return Wav(1, rate, 16, s);
}

inline void WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A fresh folder for one test, removed afterwards.
class Scratch {
 public:
  Scratch() {
    path_ = std::filesystem::temp_directory_path() / ("corvane-audio-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Left channel of an interleaved stereo buffer.
inline float Left(const std::vector<float>& stereo, int64_t frame) { return stereo[static_cast<size_t>(2 * frame)]; }
inline float Right(const std::vector<float>& stereo, int64_t frame) { return stereo[static_cast<size_t>(2 * frame + 1)]; }

}  // namespace AudioTest
