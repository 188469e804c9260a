#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioMixer.h"

using Engine::AudioMixer;
using Engine::SoundBus;
using Engine::VoiceStart;
using namespace AudioTest;

namespace {

constexpr int RATE = 44100;

std::vector<float> Render(AudioMixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(2 * frames), 99.0f);
  mixer.Render(out.data(), frames);
  return out;
}

float Peak(const std::vector<float>& s, int64_t from = 0, int64_t to = -1) {
  if (to < 0) to = static_cast<int64_t>(s.size() / 2);
  float peak = 0.0f;
  for (int64_t i = from; i < to; ++i) peak = std::max({peak, std::fabs(Left(s, i)), std::fabs(Right(s, i))});
  return peak;
}

VoiceStart Voice(const std::shared_ptr<const Engine::SoundClip>& clip, float gain = 1.0f) {
  VoiceStart v;
  v.clip = clip.get();
  v.gain = gain;
  return v;
}

}  // namespace

TEST(AudioMixer, PlaysAClipSampleForSampleAtItsGainAndPitch) {
  AudioMixer mixer(RATE);
  auto ramp = Ramp(1000, RATE);
  mixer.Play(Voice(ramp, 0.5f));
  mixer.Submit();
  auto out = Render(mixer, 1200);
  for (int i : {0, 1, 500, 999}) {
    EXPECT_FLOAT_EQ(Left(out, i), 0.5f * i / 1000.0f) << i;
    EXPECT_FLOAT_EQ(Right(out, i), Left(out, i)) << i;
  }
  EXPECT_EQ(Peak(out, 1000), 0.0f);  // over when the clip is, and the rest is silence
  EXPECT_EQ(mixer.ActiveVoiceCount(), 0);

  // An octave up plays every other sample; a clip at half the output rate plays each twice as long.
  AudioMixer fast(RATE);
  VoiceStart up = Voice(ramp, 0.5f);
  up.pitch = 2.0f;
  fast.Play(up);
  auto slow = Ramp(1000, RATE / 2);
  fast.Play(Voice(slow, 0.5f));
  fast.Submit();
  auto both = Render(fast, 2200);
  EXPECT_FLOAT_EQ(Left(both, 100), 0.5f * (200 / 1000.0f + 50 / 1000.0f));
  EXPECT_FLOAT_EQ(Left(both, 700), 0.5f * 350 / 1000.0f);  // the octave-up one is over
  EXPECT_GT(Peak(both, 1500, 1990), 0.35f);  // the slow one still plays
  EXPECT_EQ(Peak(both, 2001), 0.0f);
}

TEST(AudioMixer, PanKeepsACentredSoundWholeAndTurnsTheFarEarDown) {
  AudioMixer mixer(RATE);
  auto level = Constant(0.5f, 100, RATE);
  VoiceStart right = Voice(level);
  right.pan = 1.0f;
  mixer.Play(right);
  mixer.Submit();
  auto out = Render(mixer, 50);
  EXPECT_FLOAT_EQ(Right(out, 10), 0.5f);
  EXPECT_NEAR(Left(out, 10), 0.15f, 1e-6);
}

TEST(AudioMixer, AClipAtItsVoiceLimitStealsItsOldestVoice) {
  AudioMixer mixer(RATE);
  auto shot = Ramp(RATE, RATE);  // a second long: every voice would still play
  for (int i = 0; i < 5; ++i) {
    VoiceStart v = Voice(shot, 0.1f);
    v.maxVoices = 2;
    mixer.Play(v);
    mixer.Submit();
    Render(mixer, 441);  // a play every 10 ms
  }
  Render(mixer, 2 * 441);  // the stolen ones have faded out
  EXPECT_EQ(mixer.ActiveVoiceCount(), 2);
  // The two left are the newest: together they sit at the two latest positions of the ramp.
  auto out = Render(mixer, 1);
  const float newest = 0.1f * (3.0f * 441 / RATE), second = 0.1f * (4.0f * 441 / RATE);
  EXPECT_NEAR(Left(out, 0), newest + second, 1e-3);

  // Without a limit, all five play.
  AudioMixer open(RATE);
  for (int i = 0; i < 5; ++i) open.Play(Voice(shot, 0.1f));
  open.Submit();
  Render(open, 441);
  EXPECT_EQ(open.ActiveVoiceCount(), 5);
}

TEST(AudioMixer, PausingHoldsGameSoundsButNotTheInterface) {
  AudioMixer mixer(RATE);
  auto ramp = Ramp(2000, RATE);
  VoiceStart world = Voice(ramp);
  world.pausable = true;
  auto level = Constant(0.25f, 4000, RATE);
  VoiceStart ui = Voice(level);
  mixer.Play(world);
  mixer.Submit();
  Render(mixer, 500);
  mixer.SetPaused(true);
  mixer.Play(ui);
  mixer.Submit();
  auto paused = Render(mixer, 1000);
  EXPECT_FLOAT_EQ(Left(paused, 999), 0.25f);  // only the interface sound
  mixer.SetPaused(false);
  mixer.Submit();
  auto resumed = Render(mixer, 10);
  EXPECT_FLOAT_EQ(Left(resumed, 0), 0.25f + 500 / 2000.0f);  // the ramp goes on where it stopped
}

TEST(AudioMixer, MusicCrossFadesAndDucksUnderAStinger) {
  AudioMixer mixer(RATE);
  auto first = Constant(0.4f, 1000, RATE);
  auto second = Constant(-0.2f, 1000, RATE);
  VoiceStart music = Voice(first);
  music.bus = SoundBus::Music;
  music.loop = true;
  music.replacesMusic = true;
  mixer.Play(music);
  mixer.Submit();
  EXPECT_FLOAT_EQ(Left(Render(mixer, 2000), 1999), 0.4f);  // loops on past its end

  music.clip = second.get();
  music.fadeInSeconds = 0.1f;
  mixer.Play(music);
  mixer.Submit();
  auto fading = Render(mixer, RATE / 5);
  EXPECT_NEAR(Left(fading, RATE / 20), 0.4f * 0.5f - 0.2f * 0.5f, 0.01f);  // half way through the fade
  EXPECT_FLOAT_EQ(Left(fading, RATE / 5 - 1), -0.2f);
  EXPECT_EQ(mixer.ActiveVoiceCount(), 1);  // the old music has gone

  auto silent = Constant(0.0f, RATE / 2, RATE);
  VoiceStart stinger = Voice(silent);
  stinger.ducksMusic = true;
  mixer.Play(stinger);
  mixer.Submit();
  auto ducked = Render(mixer, RATE / 2);
  EXPECT_NEAR(Left(ducked, RATE / 4), -0.2f * AudioMixer::DUCK_LEVEL, 1e-3);
  auto after = Render(mixer, RATE);
  EXPECT_FLOAT_EQ(Left(after, RATE - 1), -0.2f);  // back up once the stinger is over
}

TEST(AudioMixer, BusGainsAreTheSwitches) {
  AudioMixer mixer(RATE);
  auto effectClip = Constant(0.3f, RATE, RATE);
  auto musicClip = Constant(0.1f, RATE, RATE);
  VoiceStart effect = Voice(effectClip);
  VoiceStart music = Voice(musicClip);
  music.bus = SoundBus::Music;
  mixer.Play(effect);
  mixer.Play(music);
  mixer.SetBusGain(SoundBus::Effects, 0.0f, 0.01f);
  mixer.Submit();
  auto out = Render(mixer, 2000);
  EXPECT_FLOAT_EQ(Left(out, 1999), 0.1f);
  mixer.SetBusGain(SoundBus::Effects, 1.0f, 0.0f);
  mixer.SetBusGain(SoundBus::Music, 0.0f, 0.0f);
  mixer.Submit();
  EXPECT_FLOAT_EQ(Left(Render(mixer, 10), 5), 0.3f);
}

TEST(AudioMixer, CommandsNotYetTakenGoWithTheNextSubmitInOrder) {
  AudioMixer mixer(RATE);
  auto clip = Constant(0.5f, RATE, RATE);
  const uint32_t first = mixer.Play(Voice(clip));
  mixer.Submit();
  mixer.Stop(first, 0.0f);  // the mixing side has not rendered since: both batches wait
  mixer.Submit();
  auto quieter = Constant(0.25f, RATE, RATE);
  mixer.Play(Voice(quieter));
  mixer.Submit();
  EXPECT_FLOAT_EQ(Left(Render(mixer, 100), 50), 0.5f);  // the first batch only
  mixer.Submit();  // the next frame's hand-over takes what waited
  EXPECT_FLOAT_EQ(Left(Render(mixer, 100), 50), 0.25f);  // stopped, then the second: in that order
  EXPECT_EQ(mixer.ActiveVoiceCount(), 1);
}

TEST(AudioMixer, ThePeakLimiterKeepsALoudCrowdOutOfClipping) {
  AudioMixer mixer(RATE);
  auto loud = Constant(0.9f, RATE / 2, RATE);
  for (int i = 0; i < 12; ++i) mixer.Play(Voice(loud));
  mixer.Submit();
  auto out = Render(mixer, RATE);
  EXPECT_LE(Peak(out), 0.971f);
  EXPECT_GT(Peak(out, 0, RATE / 2), 0.9f);
  EXPECT_EQ(Peak(out, RATE / 2), 0.0f);
}

TEST(AudioMixer, AFullQueueDropsPlaysAndSaysSo) {
  AudioMixer mixer(RATE);
  auto clip = Constant(0.1f, 10, RATE);
  int accepted = 0;
  for (int i = 0; i < AudioMixer::QUEUE_CAPACITY + 10; ++i) accepted += mixer.Play(Voice(clip)) != 0 ? 1 : 0;
  EXPECT_EQ(accepted, AudioMixer::QUEUE_CAPACITY);
  EXPECT_EQ(mixer.DroppedCommands(), 10);
  mixer.Submit();
  Render(mixer, 10);
  EXPECT_EQ(mixer.ActiveVoiceCount(), AudioMixer::MAX_VOICES);  // every slot, none past them
}
