#include "app/GameLoop.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>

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
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/EventAnalyticsClient.h"
#include "engine/platform/EventUploader.h"
#include "engine/platform/FrameEventUploader.h"
#include "engine/platform/PrefsAutoSaver.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Settings.h"
#include "engine/platform/sdl/GameWindow.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/analytics/AnalyticsConsent.h"
#include "game/bot/AutoplayBot.h"
#include "game/core/GameContent.h"
#include "game/debug/DeveloperOptions.h"
#ifndef __EMSCRIPTEN__
#include "engine/platform/CurlUploadTransport.h"
#endif
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/FetchUploadTransport.h"
#include "engine/platform/web/WebFrameLoop.h"
#include "engine/platform/web/WebLinkOpener.h"
#include "engine/platform/web/WebPage.h"
#include "engine/platform/web/WebStorage.h"
#endif

namespace Corvane::App {

namespace {

std::atomic<bool> g_quit{false};

void OnSignal(int) { g_quit = true; }

constexpr int TARGET_FPS = 120;
constexpr int EXIT_GRAPHICS = 3;  // the window or its graphics could not be started
#ifdef __EMSCRIPTEN__
// In a browser the bot cannot loop by itself, and the page's animation frames would hold it to
// real time: it takes fixed steps as the headless bot does, as many as fit in this much of each
// animation frame, and only the last of them draws.
constexpr bool FAST_FORWARD_BOT = true;
#else
constexpr bool FAST_FORWARD_BOT = false;  // a windowed bot on the desktop plays in real time
#endif
constexpr std::chrono::milliseconds FAST_FORWARD_BUDGET{12};

// The one game scene: the controller and everything it drives. It stays alive for the whole
// run; its template's assets stay loaded with it. A scene without its controller is refused.
void LoadGameScene(Engine::World& world) {
  auto scene = Corvane::Core::GameContent::LoadScene();
  scene->InstantiateIn(world);
}

// The uploader's step at the end of each frame on the main thread: the native one writes its
// log lines, the web one also looks at its request and starts the next.
template <typename Uploader>
class AnalyticsUploadPump final : public Engine::WorldSystem {
 public:
  explicit AnalyticsUploadPump(Uploader& uploader) : uploader_(uploader) {}
  void OnFrameEnd() override { uploader_.Pump(); }

 private:
  Uploader& uploader_;
};

// Whether this run may send analytics at all. A run with a window is a player's: it uploads once
// they agree. A run without one (bots, CI, tests, a machine without a display) uploads only when
// its command line says both that it may and where to, so nothing of the kind ever reaches the
// shipped service by accident.
bool MayUpload(const Options& options, bool windowed) {
  return windowed || (options.analyticsConsent == true && options.analyticsEndpoint.has_value());
}

// One run of the game: what the options ask for, set up once, then driven a frame at a time by
// the platform's loop (a plain loop on the desktop, the browser's animation frames on the web).
class GameSession {
 public:
  explicit GameSession(const Options& options) : options_(options) {}

  // Opens the data folder, the world, the bot, the window and the scene. Answers an exit code
  // when the run cannot start.
  std::optional<int> Start();
  // One frame; false once the run is over.
  bool Frame();
  // The clock starts afresh: time spent outside the loop (a paused page) is no game time.
  void ResetClock() { clockStarted_ = false; }
  // Ends the session, saves, and answers the exit code.
  int Finish();

 private:
  bool HeadlessFrame();
  bool WindowedFrame();
  // The browser's bot: fixed steps as the headless bot takes, as many as fit in an animation
  // frame, drawing only the last of them.
  bool FastForwardFrame();

  const Options options_;  // a copy: on the web the session outlives the caller
  std::unique_ptr<Engine::World> world_;
  std::unique_ptr<Engine::GameWindow> window_;
  Engine::SoundSystem* sound_ = nullptr;
  std::unique_ptr<Engine::WavWriter> audioOut_;
  std::unique_ptr<Engine::EventUploader> uploader_;          // the desktop's, on its own thread
  std::unique_ptr<Engine::FrameEventUploader> webUploader_;  // the browser's, stepped each frame
  Engine::PrefsStore* store_ = nullptr;
  int frame_ = 0;
  int exitCode_ = 0;
  bool started_ = false;
  bool clockStarted_ = false;
  bool shotTaken_ = false;
  std::chrono::steady_clock::time_point last_{};
  std::chrono::steady_clock::time_point next_{};
  // The bot's runs tell what a frame of game code costs.
  std::chrono::steady_clock::duration stepTime_{};
  int steppedFrames_ = 0;
};

std::optional<int> GameSession::Start() {
  std::optional<std::filesystem::path> folder;
  if (options_.dataDir) folder = *options_.dataDir;
#ifdef __EMSCRIPTEN__
  if (!folder) folder = Engine::WebStorage::DATA_FOLDER;  // the browser keeps it (WebStorage)
#endif
  const auto& dataDir = Engine::DataDirectory::Init(folder);
  // The command line's analytics answers, before the game's analytics start with the scene.
  Engine::Settings::SetCommandLineEndpoint(options_.analyticsEndpoint);
  Corvane::AnalyticsSystems::AnalyticsConsent::SetRunAnswer(options_.analyticsConsent);
  // A data folder that cannot be read or written (full, read-only) does not stop the game: the
  // store and the id then live in memory, each says so once, and they are saved when they can be.
  store_ = &Engine::PrefsStore::OpenGlobal(dataDir);
  try {
    Engine::DeviceId::LoadOrCreate(dataDir);
  } catch (const Engine::Error& e) {
    Engine::Log::Warning(std::string("The game goes on without a device id: ") + e.what());
  }

  uint64_t seed = options_.seed.value_or(Engine::Random::TimeSeed());
  Engine::Random::Global().Seed(seed);

  world_ = std::make_unique<Engine::World>();
  Engine::World& world = *world_;
  world.MutableTime().targetFrameRate = TARGET_FPS;
  world.AddSystem<Engine::PrefsAutoSaver>(*store_);

  // Autoplay: the bot's scripted touches are the world's only input, so it goes in before the
  // window (which would bring its own); once its levels are played it ends the loop.
  if (options_.autoplay) {
    auto& bot = Corvane::Bot::AutoplayBot::Install(world, options_.levels.value_or(0));
    bot.Finished.Subscribe([] { RequestQuit(); });
  }

  if (!options_.headless) {
    std::string noDisplay;
    try {
      window_ = Engine::GameWindow::Open(world, WindowSettingsFor(options_), noDisplay);
    } catch (const std::exception& e) {
      Engine::Log::Error(std::string("Could not start the game window: ") + e.what());
#ifdef __EMSCRIPTEN__
      Engine::WebPage::ShowFailure(std::string("Corvane cannot run in this browser: ") + e.what());
#endif
      exitCode_ = EXIT_GRAPHICS;
      return Finish();
    }
    if (window_ == nullptr) {
      if (options_.screenshot) {
        Engine::Log::Error("--screenshot needs a display, and there is none: " + noDisplay);
        exitCode_ = EXIT_GRAPHICS;
        return Finish();
      }
      Engine::Log::Info("Running headless: " + noDisplay);
    }
  }
  if (window_ == nullptr) SetHeadlessScreen(options_);
#ifdef __EMSCRIPTEN__
  // The page's links open in a new tab that gets no hold on the game's page.
  static Engine::WebLinkOpener webLinks;
  Engine::IWebLinkOpener::SetCurrent(&webLinks);
#endif

  // Sound: into the --audio-out file at the game's clock, else through the sound device when
  // there is a window; a headless run without a file is silent.
  sound_ = world.AddSystem<Engine::SoundSystem>(world);
  if (options_.audioOut) {
    try {
      audioOut_ = std::make_unique<Engine::WavWriter>(*options_.audioOut, Engine::SoundSystem::OUTPUT_RATE);
    } catch (const std::exception& e) {
      Engine::Log::Error(e.what());
      exitCode_ = 1;
      return Finish();
    }
    sound_->RenderTo(audioOut_.get());
  } else if (window_ != nullptr) {
    std::string why;
    if (sound_->OpenDevice(why))
      Engine::Log::Info("Sound through the '" + sound_->Device()->DriverName() + "' audio driver");
    else
      Engine::Log::Warning("The game plays without sound: " + why);
  }
  // Delivery waits for the player's consent and the client's start: on the desktop on a thread of
  // its own, in a browser through fetch, a step each frame (the page has no threads).
  if (MayUpload(options_, window_ != nullptr)) {
#ifdef __EMSCRIPTEN__
    webUploader_ = std::make_unique<Engine::FrameEventUploader>(Engine::EventAnalyticsClient::Shared(),
                                                                std::make_unique<Engine::FetchUploadTransport>());
    world.AddSystem<AnalyticsUploadPump<Engine::FrameEventUploader>>(*webUploader_);
#else
    uploader_ = std::make_unique<Engine::EventUploader>(Engine::EventAnalyticsClient::Shared(),
                                                        std::make_unique<Engine::CurlUploadTransport>());
    world.AddSystem<AnalyticsUploadPump<Engine::EventUploader>>(*uploader_);
#endif
  }

  world.AddSystem<Engine::UiSystem>(world);
  world.AddSystem<Engine::DebugLineCollector>(world);
  Corvane::Debug::DeveloperOptions::Install();
  LoadGameScene(world);
  started_ = true;
  return std::nullopt;
}

bool GameSession::Frame() {
  if (g_quit || (options_.frames && frame_ >= *options_.frames)) return false;
  bool more;
  if (window_ == nullptr)
    more = HeadlessFrame();
  else if (FAST_FORWARD_BOT && options_.autoplay && !options_.screenshot)
    more = FastForwardFrame();
  else
    more = WindowedFrame();
  return more && !g_quit;
}

bool GameSession::HeadlessFrame() {
  // Headless frames are simulated at the target rate. A run with a frame count goes as fast as
  // it can; an open-ended one keeps to real time so it does not spin a core.
  const float frameSeconds = 1.0f / TARGET_FPS;
  const bool paced = !options_.frames.has_value() && !options_.autoplay;  // the bot needs no pacing
  if (!clockStarted_) {
    next_ = std::chrono::steady_clock::now();
    clockStarted_ = true;
  }
  auto before = std::chrono::steady_clock::now();
  world_->Step(frameSeconds);
  stepTime_ += std::chrono::steady_clock::now() - before;
  ++steppedFrames_;
  ++frame_;
  if (paced) {
    next_ += std::chrono::microseconds(1000000 / TARGET_FPS);
    std::this_thread::sleep_until(next_);
  }
  return true;
}

bool GameSession::WindowedFrame() {
  // A screenshot run steps exactly one target frame at a time, so frame N always shows the same
  // moment of the game; a played run follows the clock.
  Engine::GameWindow& window = *window_;
  const bool fixedSteps = options_.screenshot.has_value();
  window.PumpEvents();
  if (window.CloseRequested()) return false;
  auto now = std::chrono::steady_clock::now();
  float frameSeconds = 1.0f / TARGET_FPS;
  if (!fixedSteps && clockStarted_) frameSeconds = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  clockStarted_ = true;
  world_->Step(frameSeconds);
  stepTime_ += std::chrono::steady_clock::now() - now;
  ++steppedFrames_;
  ++frame_;
  if (options_.screenshot && frame_ == *options_.frames) {
    window.ReadScreen().WritePng(*options_.screenshot);
    Engine::Log::Info("Wrote frame " + std::to_string(frame_) + " to " + *options_.screenshot);
    shotTaken_ = true;
  }
  window.Present();
  if (!fixedSteps) window.PaceFrame();
  return true;
}

bool GameSession::FastForwardFrame() {
  Engine::GameWindow& window = *window_;
  window.PumpEvents();
  if (window.CloseRequested()) return false;
  Engine::RenderSystem& render = Engine::RenderSystem::For(*world_);
  Engine::IRenderBackend* backend = render.Backend();
  const float frameSeconds = 1.0f / TARGET_FPS;
  const auto start = std::chrono::steady_clock::now();
  // Game frames without drawing while the animation frame has time left; the last one draws.
  while (!g_quit && (!options_.frames || frame_ + 1 < *options_.frames) &&
         std::chrono::steady_clock::now() - start < FAST_FORWARD_BUDGET) {
    render.SetBackend(nullptr);
    auto before = std::chrono::steady_clock::now();
    world_->Step(frameSeconds);
    stepTime_ += std::chrono::steady_clock::now() - before;
    ++steppedFrames_;
    ++frame_;
  }
  render.SetBackend(backend);
  if (!g_quit) {
    world_->Step(frameSeconds);
    ++frame_;
  }
  window.Present();
  return true;
}

int GameSession::Finish() {
  if (options_.screenshot && window_ != nullptr && !shotTaken_ && exitCode_ == 0) {
    Engine::Log::Error("The run ended before frame " + std::to_string(*options_.frames) + ": no screenshot written");
    exitCode_ = 1;
  }
  if (options_.autoplay && steppedFrames_ > 0) {
    double ms = std::chrono::duration<double, std::milli>(stepTime_).count();
    Engine::Log::Info("Autoplay: " + std::to_string(steppedFrames_) + " frames of game code in " +
                      Engine::FormatFixed(ms / 1000.0, 2) + " s, " + Engine::FormatFixed(ms / steppedFrames_, 3) +
                      " ms a frame");
  }
  if (started_) Engine::EventAnalyticsClient::Shared().EndSession();
  if (audioOut_) {
    sound_->RenderTo(nullptr);
    if (!audioOut_->Close() && exitCode_ == 0) exitCode_ = 1;
    const double seconds = static_cast<double>(audioOut_->Frames()) / audioOut_->SampleRate();
    Engine::Log::Info("Wrote " + Engine::FormatFixed(seconds, 2) + " s of sound to " + *options_.audioOut);
    audioOut_.reset();
  }
  // At most a second for the last events; what is left goes at the next launch.
  if (uploader_) {
    uploader_->Stop();
    uploader_.reset();
  }
  // The browser's: a request still running is abandoned; its events go at the next launch.
  if (webUploader_) {
    webUploader_->Stop();
    webUploader_.reset();
  }
  window_.reset();  // before the world it draws
  if (store_ != nullptr) {
    store_->Save();
    Engine::PrefsStore::CloseGlobal();
    store_ = nullptr;
  }
  world_.reset();
  return exitCode_;
}

}  // namespace

void RequestQuit() { g_quit = true; }

Engine::WindowSettings WindowSettingsFor(const Options& options) {
  Engine::WindowSettings settings;
#ifdef __EMSCRIPTEN__
  // In a browser the window is the page's canvas, as the page lays it out, with the page's
  // density and safe area (asked again at every resize and rotation) and WebGL 2, which is
  // OpenGL ES 3.0. No multisampling: at a phone's pixel ratio it costs more than it shows.
  std::tie(settings.width, settings.height) = Engine::WebPage::CanvasSize();
  settings.fitToDisplay = false;
  settings.dpi = Engine::WebPage::Dpi();
  settings.safeAreaSource = &Engine::WebPage::SafeAreaBands;
  settings.glEs = true;
  settings.glMajor = 3;
  settings.glMinor = 0;
  settings.samples = 0;
#endif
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
#ifdef __EMSCRIPTEN__
  // The browser owns the loop: the session lives on past this call, driven by animation frames,
  // and ends (saved, then freed) when the bot is done or the page goes.
  auto* session = new GameSession(options);
  if (std::optional<int> failed = session->Start()) {
    delete session;
    return *failed;
  }
  Engine::WebFrameLoop::Start({
      .frame = [session] { return session->Frame(); },
      .resumed = [session] { session->ResetClock(); },
      .ending = [session] {
        session->Finish();
        delete session;
      },
      .ended = [] { Engine::Log::Info("The run is over; reload the page to play again."); },
  });
  return 0;
#else
  GameSession session(options);
  if (std::optional<int> failed = session.Start()) return *failed;
  while (session.Frame()) {
  }
  return session.Finish();
#endif
}

}  // namespace Corvane::App
