/*
 * Opens the SDL window with its GL context and keeps the engine's Screen in step with it. Open
 * starts SDL's video and decides whether there is a real display, then Create remembers the old
 * Screen values, sets the GL attributes, and makes the window and then the context. RefreshSize
 * does all the updating of Screen, from Create, after a fullscreen switch and whenever a caller
 * asks. The destructor undoes whatever was reached, so it also serves a Create that threw halfway.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>
#include "engine/render/gl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

// Desktop displays that do not report a density are taken at the usual 96 dpi per point.
constexpr float DESKTOP_DPI = 96.0f;

// A null driver name counts as an empty one, which matches none of these.
bool IsHeadlessDriver(const char* driver) {
  std::string d = driver != nullptr ? driver : "";
  return d == "offscreen" || d == "dummy" || d == "evdev";
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, std::string& noDisplayReason) {
  // Touches must not turn into mouse clicks the other way round: the input state already makes
  // the mouse a finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A failure here is reported as a reason, not thrown, so the caller can go on without a window.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    noDisplayReason = std::string("SDL could not open a display: ") + SDL_GetError();
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  // SDL may start successfully on a driver that shows nothing. That counts as no display unless
  // the variable is set and not empty, which lets a run ask for such a driver on purpose.
  if (IsHeadlessDriver(driver) && (requested == nullptr || *requested == '\0')) {
    noDisplayReason = std::string("no display found (SDL fell back to its '") + driver + "' video driver)";
    // Balances the successful init above; no SdlWindow exists yet to do it in its destructor.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // From here the unique_ptr owns the clean-up: if Create throws, the destructor still runs and,
  // with videoStarted_ already set, shuts video down.
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  window->videoStarted_ = true;
  window->Create(settings);
  return window;
}

void SdlWindow::Create(const WindowSettings& settings) {
  // Saved before anything can change Screen, because the destructor restores these values once a
  // window has existed.
  previousWidth_ = Screen::Width();
  previousHeight_ = Screen::Height();
  previousDpi_ = Screen::Dpi();
  previousSafeArea_ = Screen::GetSafeArea();
  dpiOverride_ = settings.dpi > 0.0f ? settings.dpi : 0.0f;
  safeAreaTop_ = std::max(0, settings.safeAreaTop);
  safeAreaBottom_ = std::max(0, settings.safeAreaBottom);
  safeAreaSource_ = settings.safeAreaSource;
  es_ = settings.glEs;

  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es_ ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, settings.glMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, settings.glMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, es_ ? 0 : SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  // A window taller than the display is shrunk to fit, keeping its portrait shape.
  int width = settings.width, height = settings.height;
  SDL_Rect usable;
  if (settings.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // The smallest ratio wins and never exceeds 1, so a window is not enlarged. For 540 x 960 on a
    // usable area of 1366 x 728, the height gives 0.95 * 728 / 960, about 0.72, and the window
    // becomes 389 x 691.
    float fit = std::min({1.0f, 0.95f * static_cast<float>(usable.w) / static_cast<float>(width),
                          0.95f * static_cast<float>(usable.h) / static_cast<float>(height)});
    width = std::max(1, static_cast<int>(static_cast<float>(width) * fit));
    height = std::max(1, static_cast<int>(static_cast<float>(height) * fit));
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;

  // The first try uses the samples asked for and the second uses none. When none were asked for,
  // the loop ends after one try.
  for (int samples : {settings.samples, 0}) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, std::max(samples, 0));
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window_ != nullptr || samples == 0) break;
  }
  const std::string version = std::string(es_ ? "ES " : "") + std::to_string(settings.glMajor) + "." + std::to_string(settings.glMinor);
  if (window_ == nullptr)
    throw NotSupportedError("Could not open a window with an OpenGL " + version + " surface: " + SDL_GetError());
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr)
    throw NotSupportedError("Could not create an OpenGL " + version + " context: " + std::string(SDL_GetError()) +
                            (es_ ? " (the game needs WebGL 2 / OpenGL ES 3.0)"
                                 : " (the game needs OpenGL 3.3 or newer; check the graphics driver)"));
  SDL_GL_MakeCurrent(window_, context_);
  int have = GlApi::Version();
  // The context received can differ from the one requested, so its kind and version are checked.
  // Versions compare as major * 10 + minor: 3.3 is 33, and a 4.1 context (41) satisfies it.
  if (GlApi::IsEs() != es_ || have < settings.glMajor * 10 + settings.glMinor)
    throw NotSupportedError("The OpenGL context offers version " + std::to_string(have / 10) + "." +
                            std::to_string(have % 10) + ", the game needs " + version);

  // vsync_ is true only when it was requested and the driver accepted it, so VsyncEnabled tells
  // what was granted.
  vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!settings.vsync) SDL_GL_SetSwapInterval(0);
  // Comes before the log line, which prints the drawable size read here.
  RefreshSize();
  Log::Info("Window " + std::to_string(drawableWidth_) + " x " + std::to_string(drawableHeight_) + " pixels, " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", OpenGL " +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)) + (vsync_ ? ", vsync on" : ", vsync off"));
}

SdlWindow::~SdlWindow() {
  // The context goes before its window, and both before the video subsystem they depend on.
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The pointer now only tells whether a window was ever made; without one, Screen was never
  // changed.
  if (window_ != nullptr) {
    Screen::Set(previousWidth_, previousHeight_, previousDpi_);
    Screen::SetSafeArea(previousSafeArea_);
  }
}

void SdlWindow::RefreshSize() {
  SDL_GetWindowSize(window_, &width_, &height_);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  float ddpi = 0.0f;
  int display = SDL_GetWindowDisplayIndex(window_);
  // Written as !(ddpi > 0) so that a NaN also takes the fallback.
  if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || !(ddpi > 0.0f)) {
    // Without a reported density, the pixels per point scale the desktop value: 1080 pixels across
    // 540 points give 2 * 96 = 192 dpi.
    float scale = width_ > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(width_) : 1.0f;
    ddpi = DESKTOP_DPI * scale;
  }
  dpi_ = dpiOverride_ > 0.0f ? dpiOverride_ : ddpi;
  Screen::Set(drawableWidth_, drawableHeight_, dpi_);
  // A desktop window has no notch or rounded corners, unless it plays a phone that has them.
  // Bands that would cover the whole window leave it a full safe area instead.
  if (safeAreaSource_) std::tie(safeAreaTop_, safeAreaBottom_) = safeAreaSource_();
  // Negative bands from the source count as none, as the fixed ones do in Create.
  float top = static_cast<float>(std::max(0, safeAreaTop_)), bottom = static_cast<float>(std::max(0, safeAreaBottom_));
  if (top + bottom >= static_cast<float>(drawableHeight_)) top = bottom = 0.0f;
  // The area starts above the bottom band: a drawable 1920 high with bands of 90 at the top and 60
  // at the bottom gives a start of 60 and a height of 1770.
  Screen::SetSafeArea({0.0f, bottom, static_cast<float>(drawableWidth_), static_cast<float>(drawableHeight_) - top - bottom});
}

// The desktop fullscreen flag contains the SDL_WINDOW_FULLSCREEN bit, so this test recognises the
// mode SetFullscreen uses.
bool SdlWindow::IsFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlWindow::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string("Could not switch fullscreen ") + (fullscreen ? "on" : "off") + ": " + SDL_GetError());
  // Runs after a failed switch too, so Screen follows the window's actual size either way.
  RefreshSize();
}

void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(window_); }

}  // namespace Engine
