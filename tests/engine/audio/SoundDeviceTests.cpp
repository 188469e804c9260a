#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>

#include "AudioTestSupport.h"
#include "engine/assets/Assets.h"
#include "engine/audio/SoundDevice.h"
#include "engine/audio/SoundSystem.h"
#include "engine/core/World.h"

namespace AudioTest {

// The window build's path: SDL's own audio thread pulls the mix. Without a sound card the
// "disk" driver stands in for one and writes what it is given to a file we can read back.
TEST(SoundDevice, SdlsThreadPlaysTheMixThroughTheDriver) {
  Scratch dir;
  WriteFile(dir.Path() / "Beep.wav", ToneWav(0.4f, 22050));
  Engine::Assets::SetRootDirectory(dir.Path());
  const std::string out = (dir.Path() / "device.raw").string();
  SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
  SDL_setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  SDL_setenv("SDL_DISKAUDIODELAY", "2", 1);
  {
    Engine::World world;
    auto* sound = world.AddSystem<Engine::SoundSystem>(world);
    std::string why;
    ASSERT_TRUE(sound->OpenDevice(why)) << why;
    EXPECT_EQ(sound->Device()->DriverName(), "disk");
    EXPECT_GT(sound->Device()->BufferFrames(), 0);
    Engine::SoundRef beep("Beep");
    sound->Play(beep);
    world.Step(1.0f / 120.0f);  // the frame's end hands the play to the device's thread
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }  // closing the world closes the device
  unsetenv("SDL_AUDIODRIVER");
  Engine::Assets::Clear();
  Engine::Assets::SetRootDirectory(CORVANE_DEFAULT_ASSETS_DIR);

  std::ifstream in(out, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 4096u);
  // Float stereo as asked for; somewhere in it the tone.
  const float* samples = reinterpret_cast<const float*>(bytes.data());
  float peak = 0.0f;
  for (size_t i = 0; i < bytes.size() / sizeof(float); ++i) peak = std::max(peak, std::fabs(samples[i]));
  EXPECT_NEAR(peak, 16000.0f / 32768.0f, 0.05f);
}

}  // namespace AudioTest
