#include "app/GameLoop.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/audio/SoundDevice.h"
#include "engine/audio/SoundSystem.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/debug/DebugLineCollector.h"
#include "engine/platform/CurlUploadTransport.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/EventAnalyticsClient.h"
#include "engine/platform/EventUploader.h"
#include "engine/platform/PrefsAutoSaver.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Settings.h"
#include "engine/platform/sdl/GameWindow.h"
#include "engine/ui/UiSystem.h"
#include "game/analytics/AnalyticsConsent.h"
#include "game/bot/AutoplayBot.h"
#include "game/core/GameContent.h"
#include "game/debug/DeveloperOptions.h"

namespace Corvane::App {

namespace {

std::atomic<bool> g_quit{false};

void OnSignal(int) { g_quit = true; }

constexpr int TARGET_FPS = 120;
constexpr int EXIT_GRAPHICS = 3;  // the window or its graphics could not be started
// The one game scene: the controller and everything it drives. It stays alive for the whole
// run; its template's assets stay loaded with it. A scene without its controller is refused.
void LoadGameScene(Engine::World& world) {
  auto scene = Corvane::Core::GameContent::LoadScene();
  scene->InstantiateIn(world);
}

// The uploader's log lines, written at the end of each frame on the main thread.
class AnalyticsUploadPump final : public Engine::WorldSystem {
 public:
  explicit AnalyticsUploadPump(Engine::EventUploader& uploader) : uploader_(uploader) {}
  void OnFrameEnd() override { uploader_.Pump(); }

 private:
  Engine::EventUploader& uploader_;
};

// Whether this run may send analytics at all. A run with a window is a player's: it uploads once
// they agree. A run without one (bots, CI, tests, a machine without a display) uploads only when
// its command line says both that it may and where to, so nothing of the kind ever reaches the
// shipped service by accident.
bool MayUpload(const Options& options, bool windowed) {
  return windowed || (options.analyticsConsent == true && options.analyticsEndpoint.has_value());
}

int RunHeadless(Engine::World& world, const Options& options) {
  // Headless frames are simulated at the target rate. A run with a frame count goes as fast as
  // it can; an open-ended one keeps to real time so it does not spin a core.
  const float frameSeconds = 1.0f / TARGET_FPS;
  const bool paced = !options.frames.has_value() && !options.autoplay;  // the bot needs no pacing
  auto next = std::chrono::steady_clock::now();
  for (int frame = 0; !g_quit && (!options.frames || frame < *options.frames); ++frame) {
    world.Step(frameSeconds);
    if (paced) {
      next += std::chrono::microseconds(1000000 / TARGET_FPS);
      std::this_thread::sleep_until(next);
    }
  }
  return 0;
}

int RunWindowed(Engine::World& world, Engine::GameWindow& window, const Options& options) {
  // A screenshot run steps exactly one target frame at a time, so frame N always shows the same
  // moment of the game; a played run follows the clock.
  const bool fixedSteps = options.screenshot.has_value();
  bool shotTaken = false;
  auto last = std::chrono::steady_clock::now();
  for (int frame = 0; !g_quit && (!options.frames || frame < *options.frames); ++frame) {
    window.PumpEvents();
    if (window.CloseRequested()) break;
    auto now = std::chrono::steady_clock::now();
    float frameSeconds = 1.0f / TARGET_FPS;
    if (!fixedSteps && frame > 0) frameSeconds = std::chrono::duration<float>(now - last).count();
    last = now;
    world.Step(frameSeconds);
    if (options.screenshot && frame + 1 == *options.frames) {
      window.ReadScreen().WritePng(*options.screenshot);
      Engine::Log::Info("Wrote frame " + std::to_string(frame + 1) + " to " + *options.screenshot);
      shotTaken = true;
    }
    window.Present();
    if (!fixedSteps) window.PaceFrame();
  }
  if (options.screenshot && !shotTaken) {
    Engine::Log::Error("The run ended before frame " + std::to_string(*options.frames) + ": no screenshot written");
    return 1;
  }
  return 0;
}

}  // namespace

void RequestQuit() { g_quit = true; }

Engine::WindowSettings WindowSettingsFor(const Options& options) {
  Engine::WindowSettings settings;
  if (options.windowSize) {
    settings.width = options.windowSize->width;
    settings.height = options.windowSize->height;
    settings.fitToDisplay = false;
  }
  if (options.dpi) settings.dpi = *options.dpi;
  if (options.safeArea) {
    settings.safeAreaTop = options.safeArea->top;
    settings.safeAreaBottom = options.safeArea->bottom;
  }
  return settings;
}

void SetHeadlessScreen(const Options& options) {
  int width = Engine::Screen::Width(), height = Engine::Screen::Height();
  if (options.windowSize) {
    width = options.windowSize->width;
    height = options.windowSize->height;
  }
  Engine::Screen::Set(width, height, options.dpi.value_or(Engine::Screen::Dpi()));
  float top = 0.0f, bottom = 0.0f;
  if (options.safeArea && options.safeArea->top + options.safeArea->bottom < height) {
    top = static_cast<float>(options.safeArea->top);
    bottom = static_cast<float>(options.safeArea->bottom);
  }
  Engine::Screen::SetSafeArea({0.0f, bottom, static_cast<float>(width), static_cast<float>(height) - top - bottom});
}

int Run(const Options& options) {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  const auto& dataDir = Engine::DataDirectory::Init(options.dataDir);
  // The command line's analytics answers, before the game's analytics start with the scene.
  Engine::Settings::SetCommandLineEndpoint(options.analyticsEndpoint);
  Corvane::AnalyticsSystems::AnalyticsConsent::SetRunAnswer(options.analyticsConsent);
  // A data folder that cannot be read or written (full, read-only) does not stop the game: the
  // store and the id then live in memory, each says so once, and they are saved when they can be.
  Engine::PrefsStore& store = Engine::PrefsStore::OpenGlobal(dataDir);
  try {
    Engine::DeviceId::LoadOrCreate(dataDir);
  } catch (const Engine::Error& e) {
    Engine::Log::Warning(std::string("The game goes on without a device id: ") + e.what());
  }

  uint64_t seed = options.seed.value_or(Engine::Random::TimeSeed());
  Engine::Random::Global().Seed(seed);

  Engine::World world;
  world.MutableTime().targetFrameRate = TARGET_FPS;
  world.AddSystem<Engine::PrefsAutoSaver>(store);

  auto finish = [&](int exitCode) {
    store.Save();
    Engine::PrefsStore::CloseGlobal();
    return exitCode;
  };

  // Autoplay: the bot's scripted touches are the world's only input, so it goes in before the
  // window (which would bring its own); once its levels are played it ends the loop.
  if (options.autoplay) {
    auto& bot = Corvane::Bot::AutoplayBot::Install(world, options.levels.value_or(0));
    bot.Finished.Subscribe([] { RequestQuit(); });
  }

  std::unique_ptr<Engine::GameWindow> window;
  if (!options.headless) {
    std::string noDisplay;
    try {
      window = Engine::GameWindow::Open(world, WindowSettingsFor(options), noDisplay);
    } catch (const std::exception& e) {
      Engine::Log::Error(std::string("Could not start the game window: ") + e.what());
      return finish(EXIT_GRAPHICS);
    }
    if (window == nullptr) {
      if (options.screenshot) {
        Engine::Log::Error("--screenshot needs a display, and there is none: " + noDisplay);
        return finish(EXIT_GRAPHICS);
      }
      Engine::Log::Info("Running headless: " + noDisplay);
    }
  }
  if (window == nullptr) SetHeadlessScreen(options);

  // Sound: into the --audio-out file at the game's clock, else through the sound device when
  // there is a window; a headless run without a file is silent.
  auto* sound = world.AddSystem<Engine::SoundSystem>(world);
  std::unique_ptr<Engine::WavWriter> audioOut;
  if (options.audioOut) {
    try {
      audioOut = std::make_unique<Engine::WavWriter>(*options.audioOut, Engine::SoundSystem::OUTPUT_RATE);
    } catch (const std::exception& e) {
      Engine::Log::Error(e.what());
      return finish(1);
    }
    sound->RenderTo(audioOut.get());
  } else if (window != nullptr) {
    std::string why;
    if (sound->OpenDevice(why))
      Engine::Log::Info("Sound through the '" + sound->Device()->DriverName() + "' audio driver");
    else
      Engine::Log::Warning("The game plays without sound: " + why);
  }
  // Delivery runs on its own thread; it waits for the player's consent and the client's start.
  std::unique_ptr<Engine::EventUploader> uploader;
  if (MayUpload(options, window != nullptr)) {
    uploader = std::make_unique<Engine::EventUploader>(Engine::EventAnalyticsClient::Shared(),
                                                       std::make_unique<Engine::CurlUploadTransport>());
    world.AddSystem<AnalyticsUploadPump>(*uploader);
  }

  world.AddSystem<Engine::UiSystem>(world);
  world.AddSystem<Engine::DebugLineCollector>(world);
  Corvane::Debug::DeveloperOptions::Install();
  LoadGameScene(world);

  int exitCode = window != nullptr ? RunWindowed(world, *window, options) : RunHeadless(world, options);
  Engine::EventAnalyticsClient::Shared().EndSession();
  if (audioOut) {
    sound->RenderTo(nullptr);
    if (!audioOut->Close()) exitCode = exitCode == 0 ? 1 : exitCode;
    const double seconds = static_cast<double>(audioOut->Frames()) / audioOut->SampleRate();
    Engine::Log::Info("Wrote " + Engine::FormatFixed(seconds, 2) + " s of sound to " + *options.audioOut);
  }
  // At most a second for the last events; what is left goes at the next launch.
  if (uploader) uploader->Stop();
  window.reset();  // before the world it draws
  return finish(exitCode);
}

}  // namespace Corvane::App
