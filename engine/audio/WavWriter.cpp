/*
 * Streams stereo float into a 16-bit WAV file. The constructor writes a header for zero frames to
 * claim its 44 bytes, Write converts and appends, and Close seeks back to put in the real lengths.
 * A failed write does not throw: it sets failed_, which Close logs and returns.
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

// Stores the lowest byte first, as WAV requires, whatever the byte order of the machine.
void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// The canonical 44-byte header of 16-bit stereo PCM holding `frames` frames.
std::array<uint8_t, 44> Header(int rate, int64_t frames) {
  std::array<uint8_t, 44> h{};
  // A frame takes 4 bytes, so 44100 frames give 176400. The cap leaves room for the 36 added to
  // the RIFF size, so neither field wraps on a very long mix.
  const uint32_t dataBytes = static_cast<uint32_t>(std::min<int64_t>(frames * 4, 0xFFFFFFFFLL - 36));
  std::copy_n("RIFF", 4, h.begin());
  PutU32(&h[4], 36 + dataBytes);
  std::copy_n("WAVEfmt ", 8, h.begin() + 8);
  PutU32(&h[16], 16);
  PutU16(&h[20], 1);  // PCM
  PutU16(&h[22], 2);  // stereo
  PutU32(&h[24], static_cast<uint32_t>(rate));
  PutU32(&h[28], static_cast<uint32_t>(rate) * 4);
  PutU16(&h[32], 4);
  PutU16(&h[34], 16);
  std::copy_n("data", 4, h.begin() + 36);
  PutU32(&h[40], dataBytes);
  return h;
}

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& file, int sampleRate) : path_(file), sampleRate_(sampleRate) {
  file_ = std::fopen(file.c_str(), "wb");
  if (file_ == nullptr) throw InvalidOperationError("Cannot create the sound file '" + file.string() + "'");
  const auto header = Header(sampleRate_, 0);
  if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) failed_ = true;
}

WavWriter::~WavWriter() { Close(); }

void WavWriter::Write(const float* stereo, int frames) {
  if (file_ == nullptr) return;
  int done = 0;
  while (done < frames) {
    // The buffer holds 1024 frames, so 2500 frames go out as 1024, 1024 and 452.
    const int n = std::min(frames - done, static_cast<int>(buffer_.size() / 2));
    for (int i = 0; i < 2 * n; ++i) {
      const float s = std::clamp(stereo[2 * done + i], -1.0f, 1.0f);
      // Tested after the clamp, so samples beyond full scale are counted too.
      if (std::fabs(s) >= 32767.0f / 32768.0f) ++fullScale_;
      buffer_[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
    if (std::fwrite(buffer_.data(), 4, static_cast<size_t>(n), file_) != static_cast<size_t>(n)) failed_ = true;
    done += n;
  }
  frames_ += frames;
}

bool WavWriter::Close() {
  // A repeated call, such as the destructor's after an explicit Close, returns the same result
  // without logging again.
  if (file_ == nullptr) return !failed_;
  const auto header = Header(sampleRate_, frames_);
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), file_) != header.size())
    failed_ = true;
  // Closing flushes what is still buffered, so a full disk may show up only here.
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (failed_) Log::Error("Could not write the sound file '" + path_.string() + "' completely");
  return !failed_;
}

}  // namespace Engine
