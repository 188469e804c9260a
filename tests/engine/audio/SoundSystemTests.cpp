#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "AllocationCounter.h"
#include "AudioTestSupport.h"
#include "engine/assets/Assets.h"
#include "engine/audio/SoundListener.h"
#include "engine/audio/SoundSystem.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"

namespace AudioTest {

namespace {

constexpr float FRAME = 1.0f / 120.0f;
constexpr int RATE = Engine::SoundSystem::OUTPUT_RATE;

// The first frame from `from` on whose level rises above `threshold`.
int64_t Onset(const std::vector<float>& mix, int64_t from, float threshold = 0.01f) {
  for (int64_t i = from; i < static_cast<int64_t>(mix.size() / 2); ++i)
    if (std::fabs(Left(mix, i)) > threshold || std::fabs(Right(mix, i)) > threshold) return i;
  return -1;
}

class SoundSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sound = world.AddSystem<Engine::SoundSystem>(world);
    sound->RenderTo(&mix);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(FRAME);
  }
  Engine::World world;
  Engine::SoundSystem* sound = nullptr;
  Engine::SoundRecording mix;
};

}  // namespace

// The clip behind a SoundRef normally comes from the asset cache; these tests hand clips in
// through a scratch assets folder so they go the same way.
class SoundSystemClips : public SoundSystemTest {
 protected:
  void SetUp() override {
    SoundSystemTest::SetUp();
    WriteFile(dir.Path() / "Beep.wav", ToneWav(0.1f, 22050));
    WriteFile(dir.Path() / "Long.wav", ToneWav(1.0f, 22050));
    Engine::Assets::SetRootDirectory(dir.Path());
  }
  void TearDown() override {
    Engine::Assets::Clear();
    Engine::Assets::SetRootDirectory(CORVANE_DEFAULT_ASSETS_DIR);
  }
  Scratch dir;
  Engine::SoundRef beep{"Beep"};
  Engine::SoundRef longTone{"Long"};
};

TEST_F(SoundSystemClips, TheMixFollowsTheWorldsClockAndSoundsStartInTheirFrame) {
  // A play asked for before a frame's end starts at that frame's time: here frames 31 and 91.
  Frames(30);
  sound->Play(beep);
  Frames(60);
  sound->Play(beep);
  Frames(30);
  // Exactly as long as the world has run, to the sample.
  EXPECT_EQ(mix.Frames(), std::llround(world.GetTime().unscaledTime * RATE));
  const int64_t first = Onset(mix.samples, 0);
  const int64_t second = Onset(mix.samples, first + RATE / 5);
  EXPECT_NEAR(first, 31 * RATE / 120, 3);
  EXPECT_NEAR(second, 91 * RATE / 120, 3);
}

TEST_F(SoundSystemClips, AFastRunStillWritesRealLengthSoundToTheFile) {
  Engine::WavWriter file(dir.Path() / "out.wav", RATE);
  sound->RenderTo(&file);
  sound->Play(longTone);
  Frames(240);  // two seconds of game, however quickly they are stepped
  sound->RenderTo(nullptr);
  ASSERT_TRUE(file.Close());
  Engine::SoundClip written = Engine::SoundClip::FromFile(dir.Path() / "out.wav");
  EXPECT_EQ(written.Channels(), 2);
  EXPECT_EQ(written.SampleRate(), RATE);
  EXPECT_EQ(written.FrameCount(), 2 * RATE);
  EXPECT_GT(std::fabs(written.Samples()[2 * (RATE / 2)]) + std::fabs(written.Samples()[2 * (RATE / 2) + 10]), 0.01f);
  EXPECT_EQ(file.FullScaleSamples(), 0);
}

TEST_F(SoundSystemClips, TheGamesPauseHoldsWorldSoundsAndInterfaceSoundsPlayOn) {
  sound->PlayAt(longTone, Engine::Vec3());
  Frames(12);
  world.MutableTime().timeScale = 0.0f;  // the skill offer
  Frames(1);
  const int64_t pausedAt = mix.Frames();
  Frames(60);
  const int64_t heldFrom = mix.Frames() - RATE / 4;
  float held = 0.0f;
  for (int64_t i = heldFrom; i < mix.Frames(); ++i) held = std::max(held, std::fabs(Left(mix.samples, i)));
  EXPECT_EQ(held, 0.0f);  // the world's tone waits
  sound->Play(beep);      // a tap on the popup
  Frames(6);
  EXPECT_NEAR(Onset(mix.samples, pausedAt + RATE / 2), 74 * RATE / 120, 3);
  EXPECT_TRUE(sound->IsPaused());
  world.MutableTime().timeScale = 1.0f;
  Frames(30);
  EXPECT_GT(Onset(mix.samples, mix.Frames() - RATE / 8), 0);  // and it goes on
}

TEST_F(SoundSystemClips, TheListenerPansAndTurnsDownWhatIsOffTheScreen) {
  Engine::SceneNode* camera = world.CreateNode("Camera");
  auto* listener = camera->AddComponent<Engine::SoundListener>();
  EXPECT_EQ(sound->Listener(), listener);
  float gain = 0.0f, pan = 0.0f;
  listener->Hear({0, 0, 10}, gain, pan);  // straight ahead
  EXPECT_FLOAT_EQ(gain, 1.0f);
  EXPECT_FLOAT_EQ(pan, 0.0f);
  listener->Hear({2, 0, 10}, gain, pan);  // on the screen, to the right
  EXPECT_FLOAT_EQ(gain, 1.0f);
  EXPECT_GT(pan, 0.1f);
  listener->Hear({-60, 0, 10}, gain, pan);  // far off to the left
  EXPECT_NEAR(gain, 0.35f, 1e-5);
  EXPECT_NEAR(pan, -0.7f, 1e-5);
  listener->Hear({0, 0, -10}, gain, pan);  // behind
  EXPECT_NEAR(gain, 0.35f, 1e-5);
  camera->SetRotation(Engine::Quat::Euler(0, 90, 0));  // turned right: what was ahead is now left
  listener->Hear({0, 0, 10}, gain, pan);
  EXPECT_LT(pan, -0.5f);

  // The same sound, played on screen and off it.
  camera->SetRotation(Engine::Quat::Identity());
  sound->PlayAt(beep, {0, 0, 10});
  Frames(24);
  sound->PlayAt(beep, {0, 0, -10});
  Frames(30);
  float near = 0.0f, far = 0.0f;
  for (int64_t i = 0; i < RATE / 8; ++i) near = std::max(near, std::fabs(Left(mix.samples, i)));
  for (int64_t i = 25 * RATE / 120; i < 25 * RATE / 120 + RATE / 8; ++i) far = std::max(far, std::fabs(Left(mix.samples, i)));
  EXPECT_NEAR(far / near, 0.35f, 0.08f);
  camera->GetComponent<Engine::SoundListener>()->SetEnabled(false);
  EXPECT_EQ(sound->Listener(), nullptr);
}

TEST_F(SoundSystemClips, SwitchesAndMusicChangesApplyAtOnce) {
  Engine::SoundRef music{"Long"};
  sound->PlayMusic(music, 0.0f);
  sound->PlayMusic(music, 0.0f);  // already playing: nothing new
  Frames(2);
  EXPECT_EQ(sound->Mixer().ActiveVoiceCount(), 1);
  EXPECT_EQ(sound->MusicPath(), "Long");
  sound->SetMusicOn(false);
  Frames(24);
  const int64_t off = mix.Frames();
  Frames(12);
  float level = 0.0f;
  for (int64_t i = off; i < mix.Frames(); ++i) level = std::max(level, std::fabs(Left(mix.samples, i)));
  EXPECT_EQ(level, 0.0f);
  EXPECT_FALSE(sound->MusicOn());
  sound->StopMusic(0.0f);
  EXPECT_EQ(sound->MusicPath(), "");
}

TEST_F(SoundSystemClips, ASteadyFramePlaysAndMixesWithoutAllocating) {
  Engine::SoundRef shot{"Beep"};
  shot.pitchSpread = 0.05f;
  shot.voices = 3;
  Engine::SceneNode* camera = world.CreateNode("Camera");
  camera->AddComponent<Engine::SoundListener>();
  // Warm up: the clip loads and is held the first time it plays.
  for (int i = 0; i < 10; ++i) {
    sound->PlayAt(shot, {static_cast<float>(i), 0, 10});
    sound->Play(beep);
    world.Step(FRAME);
  }
  Engine::AudioMixer& mixer = sound->Mixer();
  std::vector<float> block(2 * 441);
  mix.samples.reserve(mix.samples.size() + 2 * RATE * 2);
  AllocationCounter::count = 0;
  AllocationCounter::counting = true;
  for (int i = 0; i < 120; ++i) {
    for (int k = 0; k < 8; ++k) sound->PlayAt(shot, {static_cast<float>(k), 0, 10});
    sound->Play(beep);
    sound->OnFrameEnd();    // hands the frame's plays over and renders the frame's sound
    mixer.Render(block.data(), 441);  // what the device's thread does
  }
  AllocationCounter::counting = false;
  EXPECT_EQ(AllocationCounter::count.load(), 0);
  EXPECT_EQ(mixer.DroppedCommands(), 0);
}

}  // namespace AudioTest
