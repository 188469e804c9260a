#include "app/GameLoop.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/PrefsAutoSaver.h"
#include "engine/platform/PrefsStore.h"

namespace Corvane::App {

namespace {

std::atomic<bool> g_quit{false};

void OnSignal(int) { g_quit = true; }

constexpr int TARGET_FPS = 120;

}  // namespace

void RequestQuit() { g_quit = true; }

int Run(const Options& options) {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  const auto& dataDir = Engine::DataDirectory::Init(options.dataDir);
  Engine::PrefsStore& store = Engine::PrefsStore::OpenGlobal(dataDir);
  Engine::DeviceId::LoadOrCreate(dataDir);

  uint64_t seed = options.seed.value_or(Engine::Random::TimeSeed());
  Engine::Random::Global().Seed(seed);

  if (!options.headless) {
    Engine::Log::Info("No game window in this build yet: running headless");
  }

  Engine::World world;
  world.MutableTime().targetFrameRate = TARGET_FPS;
  world.AddSystem<Engine::PrefsAutoSaver>(store);

  // Headless frames are simulated at the target rate. A run with a frame count goes as fast as
  // it can; an open-ended one keeps to real time so it does not spin a core.
  const float frameSeconds = 1.0f / TARGET_FPS;
  const bool paced = !options.frames.has_value();
  auto next = std::chrono::steady_clock::now();
  for (int frame = 0; !g_quit && (!options.frames || frame < *options.frames); ++frame) {
    world.Step(frameSeconds);
    if (paced) {
      next += std::chrono::microseconds(1000000 / TARGET_FPS);
      std::this_thread::sleep_until(next);
    }
  }

  store.Save();
  Engine::PrefsStore::CloseGlobal();
  return 0;
}

}  // namespace Corvane::App
