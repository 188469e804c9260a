/*
 * Turns sound files into interleaved float samples at their own rate. FromFile reads the whole
 * file and picks FromWav or FromOgg by its extension; both check the header values before relying
 * on them, bring samples into -1..1 and finish in the constructor. Input that can't be used ends
 * in an ArgumentError, so no half-decoded clip gets out.
 */
#include "engine/audio/SoundClip.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/core/Errors.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace Engine {

namespace {

// Clips longer than this are refused: a damaged header must not make us allocate gigabytes.
constexpr int64_t MAX_FRAMES = 48000LL * 60 * 10;
constexpr int MIN_RATE = 4000;
constexpr int MAX_RATE = 192000;

// Little-endian on any host: 44 AC 00 00 reads as 44100. The caller must make sure four bytes are
// there. The top byte is made unsigned first, as shifting 0x80 or more by 24 would overflow an
// int.
uint32_t ReadU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void CheckShape(int channels, int rate) {
  if (channels != 1 && channels != 2)
    throw ArgumentError("the sound has " + std::to_string(channels) + " channels; only mono and stereo are played");
  if (rate < MIN_RATE || rate > MAX_RATE)
    throw ArgumentError("the sound's sample rate " + std::to_string(rate) + " Hz is not one the mixer plays");
}

}  // namespace

SoundClip::SoundClip(std::vector<float> samples, int channels, int sampleRate)
    : samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {
  // Must come before the modulo, which would divide by zero with no channels.
  CheckShape(channels, sampleRate);
  if (samples_.size() % static_cast<size_t>(channels) != 0)
    throw ArgumentError("the samples do not divide into whole frames");
}

// Collects the format and data chunks first and decodes after the loop, so their order doesn't
// matter; if one appears twice, the later one counts.
SoundClip SoundClip::FromWav(std::span<const uint8_t> bytes) {
  const uint8_t* data = bytes.data();
  const size_t size = bytes.size();
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    throw ArgumentError("not a WAV file (no RIFF/WAVE header)");
  int format = 0, channels = 0, rate = 0, bits = 0;
  const uint8_t* pcm = nullptr;
  size_t pcmBytes = 0;
  for (size_t at = 12; at + 8 <= size;) {
    const uint32_t chunkSize = ReadU32(data + at + 4);
    const uint8_t* body = data + at + 8;
    const size_t available = size - (at + 8);
    if (std::memcmp(data + at, "fmt ", 4) == 0) {
      // Both the size the chunk claims and the bytes really left must cover the fields read below.
      if (chunkSize < 16 || available < 16) throw ArgumentError("the WAV format chunk is cut short");
      format = ReadU16(body);
      channels = ReadU16(body + 2);
      rate = static_cast<int>(ReadU32(body + 4));
      bits = ReadU16(body + 14);
      // The extensible form keeps its actual format code in the first two bytes of the subformat,
      // at offset 24.
      if (format == 0xFFFE && chunkSize >= 26 && available >= 26) format = ReadU16(body + 24);  // extensible
    } else if (std::memcmp(data + at, "data", 4) == 0) {
      pcm = body;
      pcmBytes = std::min<size_t>(chunkSize, available);  // a file cut short plays what it has
    }
    // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1u);
    if (chunkSize > size) break;
  }
  if (format == 0) throw ArgumentError("the WAV file has no format chunk");
  if (pcm == nullptr) throw ArgumentError("the WAV file has no data chunk");
  // The sample loop relies on this: only 32-bit float can reach its default branch.
  if (!((format == 1 && (bits == 8 || bits == 16 || bits == 24)) || (format == 3 && bits == 32)))
    throw ArgumentError("the WAV encoding (format " + std::to_string(format) + ", " + std::to_string(bits) +
                        " bits) is not PCM or float");
  CheckShape(channels, rate);
  const size_t bytesPerSample = static_cast<size_t>(bits / 8);
  // Drops an incomplete last frame: 10 bytes of 16-bit stereo give 2 frames.
  const size_t frames = pcmBytes / (bytesPerSample * static_cast<size_t>(channels));
  if (frames == 0) throw ArgumentError("the WAV file holds no samples");
  if (static_cast<int64_t>(frames) > MAX_FRAMES) throw ArgumentError("the WAV file is longer than ten minutes");
  std::vector<float> out(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t* s = pcm + i * bytesPerSample;
    switch (bits) {
      // 8-bit samples are unsigned with silence at 128, so 0 becomes -1.
      case 8: out[i] = (static_cast<int>(s[0]) - 128) / 128.0f; break;
      case 16: out[i] = static_cast<int16_t>(ReadU16(s)) / 32768.0f; break;
      // Places the three bytes at the top of 32 bits so their sign lands in the sign bit; shifting
      // back down then extends it. FF FF FF becomes -1 before the division.
      case 24: out[i] = static_cast<float>(static_cast<int32_t>((s[0] << 8) | (s[1] << 16) | (static_cast<uint32_t>(s[2]) << 24)) >> 8) / 8388608.0f; break;
      default: {
        float f;
        std::memcpy(&f, s, 4);
        // Only NaN differs from itself. It becomes silence, since a single one would spread
        // through the mixer's sums.
        out[i] = f == f ? std::max(-1.0f, std::min(1.0f, f)) : 0.0f;
      }
    }
  }
  return SoundClip(std::move(out), channels, rate);
}

SoundClip SoundClip::FromOgg(std::span<const uint8_t> bytes) {
  int error = 0;
  // Closes the decoder on every way out, including the throws below.
  struct Closer {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
  };
  std::unique_ptr<stb_vorbis, Closer> vorbis(
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr));
  if (!vorbis) throw ArgumentError("not an Ogg Vorbis stream the decoder can read (error " + std::to_string(error) + ")");
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
  CheckShape(info.channels, static_cast<int>(info.sample_rate));
  const unsigned length = stb_vorbis_stream_length_in_samples(vorbis.get());
  // Checked before the reserve, which allocates by this length.
  if (static_cast<int64_t>(length) > MAX_FRAMES) throw ArgumentError("the Ogg stream is longer than ten minutes");
  std::vector<float> out;
  out.reserve(static_cast<size_t>(length) * static_cast<size_t>(info.channels));
  float buffer[4096];
  for (;;) {
    // 4096 counts floats, but the result counts frames, so stereo yields at most 2048 a call.
    const int frames = stb_vorbis_get_samples_float_interleaved(vorbis.get(), info.channels, buffer, 4096);
    if (frames <= 0) break;
    out.insert(out.end(), buffer, buffer + frames * info.channels);
    // Bounds what is really decoded, whatever length the stream reported.
    if (static_cast<int64_t>(out.size()) > MAX_FRAMES * info.channels) throw ArgumentError("the Ogg stream does not end");
  }
  if (out.empty()) throw ArgumentError("the Ogg stream holds no samples");
  for (float& s : out) s = s == s ? std::max(-1.0f, std::min(1.0f, s)) : 0.0f;
  return SoundClip(std::move(out), info.channels, static_cast<int>(info.sample_rate));
}

SoundClip SoundClip::FromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ArgumentError("the sound file '" + file.generic_string() + "' cannot be read");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string extension = file.extension().string();
  // Lets "HIT.WAV" match too. The unsigned cast is needed because tolower is undefined for
  // negative values.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  try {
    if (extension == ".ogg") return FromOgg(bytes);
    if (extension == ".wav") return FromWav(bytes);
  } catch (const ArgumentError& e) {
    // Adds the file's name to the decoder's message. An unknown extension throws outside the try
    // and so isn't called damaged.
    throw ArgumentError("the sound file '" + file.filename().generic_string() + "' is damaged: " + e.what());
  }
  throw ArgumentError("the sound file '" + file.generic_string() + "' is neither WAV nor Ogg Vorbis");
}

}  // namespace Engine
