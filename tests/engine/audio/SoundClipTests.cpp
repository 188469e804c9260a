/*
 * Checks how WAV and Ogg Vorbis bytes become float samples, and how bad input is refused. WAV
 * input is built in memory by Wav(), so each test knows the exact integers behind the samples it
 * expects, while the Ogg stream comes from the test data folder. Refusals must arrive as
 * ArgumentError, and for damaged WAV data the message must also name the fault or the file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "AudioTestSupport.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Errors.h"

using Engine::SoundClip;
using namespace AudioTest;

TEST(SoundClip, DecodesEveryPcmWidthAndBothLayouts) {
  // 16-bit stereo: channels stay interleaved, full scale maps to -1 .. ~1.
  SoundClip stereo = SoundClip::FromWav(Wav(2, 22050, 16, {-32768, 16384, 32767, 0}));
  EXPECT_EQ(stereo.Channels(), 2);
  EXPECT_EQ(stereo.SampleRate(), 22050);
  EXPECT_EQ(stereo.FrameCount(), 2);
  EXPECT_FLOAT_EQ(stereo.Samples()[0], -1.0f);
  EXPECT_FLOAT_EQ(stereo.Samples()[1], 0.5f);
  // 8-bit is unsigned around 128.
  SoundClip eight = SoundClip::FromWav(Wav(1, 8000, 8, {0, 128, 192}));
  EXPECT_FLOAT_EQ(eight.Samples()[0], -1.0f);
  EXPECT_FLOAT_EQ(eight.Samples()[1], 0.0f);
  EXPECT_FLOAT_EQ(eight.Samples()[2], 0.5f);
  // 24-bit, sign-extended.
  SoundClip wide = SoundClip::FromWav(Wav(1, 48000, 24, {-4194304, 4194304}));
  // Full scale is 2^23 = 8388608, so -4194304 gives -0.5. Without sign extension the negative
  // sample would come out positive.
  EXPECT_FLOAT_EQ(wide.Samples()[0], -0.5f);
  EXPECT_FLOAT_EQ(wide.Samples()[1], 0.5f);
  // 32-bit float, clamped.
  float f[2] = {0.25f, 3.0f};
  int32_t bits[2];
  // Wav() takes integers, so the floats' bit patterns are copied unchanged and written out as four
  // bytes each; format 3 marks them as float.
  std::memcpy(bits, f, sizeof f);
  SoundClip floats = SoundClip::FromWav(Wav(1, 44100, 32, {bits[0], bits[1]}, 3));
  EXPECT_FLOAT_EQ(floats.Samples()[0], 0.25f);
  EXPECT_FLOAT_EQ(floats.Samples()[1], 1.0f);
}

TEST(SoundClip, RefusesDamagedWavFilesWithWhatIsWrong) {
  std::vector<uint8_t> good = Wav(1, 22050, 16, {1, 2, 3, 4});
  // 30 bytes are the 12-byte RIFF header, the 8-byte chunk header and only 10 of the 16 format
  // bytes.
  std::vector<uint8_t> cut(good.begin(), good.begin() + 30);  // inside the format chunk
  // 12 + 8 + 16 = 36, so the format chunk is whole and the bytes end just before the data tag.
  std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
  std::vector<uint8_t> junk{'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e', '!', '!'};
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* says;
  } cases[] = {
      {"not RIFF", junk, "no RIFF"},
      {"empty", {}, "no RIFF"},
      {"cut in the format", cut, "format chunk"},
      {"no data chunk", noData, "no data chunk"},
      {"three channels", Wav(3, 22050, 16, {1, 2, 3}), "3 channels"},
      {"rate of 100 Hz", Wav(1, 100, 16, {1, 2}), "sample rate"},
      {"ADPCM", Wav(1, 22050, 16, {1, 2}, 2), "not PCM"},
      {"no samples", Wav(1, 22050, 16, {}), "no samples"},
  };
  // Getting past the call is a failure in itself; the name tells which row it was.
  for (const Case& c : cases) {
    try {
      SoundClip::FromWav(c.bytes);
      ADD_FAILURE() << c.name << ": decoded";
    } catch (const Engine::ArgumentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(SoundClip, DecodesOggVorbisAndRefusesABrokenStream) {
  std::ifstream in(DataDir() / "Tone.ogg", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A missing file reads as empty, and the cut at 60 bytes below would then run past the end.
  ASSERT_FALSE(bytes.empty());
  SoundClip tone = SoundClip::FromOgg(bytes);
  EXPECT_EQ(tone.Channels(), 1);
  EXPECT_EQ(tone.SampleRate(), 22050);
  EXPECT_NEAR(tone.DurationSeconds(), 0.25, 0.01);
  float peak = 0.0f;
  for (float s : tone.Samples()) peak = std::max(peak, std::fabs(s));
  EXPECT_NEAR(peak, 12000.0f / 32768.0f, 0.05f);  // the tone's level survives the encoding

  std::vector<uint8_t> broken(bytes.begin(), bytes.begin() + 60);
  EXPECT_THROW(SoundClip::FromOgg(broken), Engine::ArgumentError);
  std::vector<uint8_t> garbage(bytes.size(), 0x5A);
  EXPECT_THROW(SoundClip::FromOgg(garbage), Engine::ArgumentError);
}

TEST(SoundClip, FromFileNamesTheDamagedFile) {
  Scratch dir;
  // Just the RIFF tag and a size, with no WAVE tag after them.
  WriteFile(dir.Path() / "Bad.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0});
  WriteFile(dir.Path() / "Good.wav", ToneWav());
  EXPECT_EQ(SoundClip::FromFile(dir.Path() / "Good.wav").SampleRate(), 22050);
  try {
    SoundClip::FromFile(dir.Path() / "Bad.wav");
    ADD_FAILURE() << "decoded";
  } catch (const Engine::ArgumentError& e) {
    EXPECT_NE(std::string(e.what()).find("Bad.wav"), std::string::npos) << e.what();
  }
  EXPECT_THROW(SoundClip::FromFile(dir.Path() / "Missing.ogg"), Engine::ArgumentError);
}
