#pragma once
// SdlWindow: the game's window and its OpenGL context. Portrait 540 x 960 points by default
// (shrunk to fit a smaller display), resizable, high-density aware: the engine's Screen is kept
// at the drawable size in pixels, which is larger than the window's size in points on a
// high-density display, with the display's density and a full-screen safe area.
//
// To look at the game as a given phone shows it, the settings can keep the window at exactly
// the size asked for, report another density, and cut notch-like bands off the safe area.
//
// Opening it on a machine without a display is not an error: Open answers no window and the
// reason, and the caller runs headless. A display that cannot give the GL context the renderer
// needs is one: NotSupportedError with SDL's reason.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Screen.h"
#include "engine/render/gl/ShaderLibrary.h"

struct SDL_Window;

namespace Engine {

struct WindowSettings {
  std::string title = "Corvane";
  int width = 540;  // points
  int height = 960;
  bool resizable = true;
  bool visible = true;
  bool vsync = true;
  int samples = 4;  // multisampling; falls back to none when the display offers none
  int glMajor = 3;
  int glMinor = 3;
  // An OpenGL ES context (with GLSL ES 3.00 shaders) instead of a desktop core one: the web
  // build's WebGL 2 is ES 3.0.
  bool glEs = false;
  // Off: the window keeps exactly the size asked for, even when the display is smaller.
  bool fitToDisplay = true;
  // The density reported to the game instead of the display's; 0 keeps the display's.
  float dpi = 0.0f;
  // Bands at the top and bottom of the drawable area kept out of the safe area, in pixels.
  int safeAreaTop = 0;
  int safeAreaBottom = 0;
  // Where the bands come from when the platform knows them (a browser page's safe-area insets,
  // which change with the orientation): asked again at every size change, in pixels. Empty keeps
  // the fixed bands above.
  std::function<std::pair<int, int>()> safeAreaSource;
};

class SdlWindow {
 public:
  // A window, or none when no display can be opened (`noDisplayReason` says why). SDL's
  // off-screen and dummy video drivers count as no display unless SDL_VIDEODRIVER asks for one.
  static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings, std::string& noDisplayReason);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* Handle() const { return window_; }
  void* GlContext() const { return context_; }
  GlslDialect Dialect() const { return es_ ? GlslDialect::Es300 : GlslDialect::Desktop330; }

  // Size in points (SDL's window coordinates) and in pixels.
  int Width() const { return width_; }
  int Height() const { return height_; }
  int DrawableWidth() const { return drawableWidth_; }
  int DrawableHeight() const { return drawableHeight_; }
  float Dpi() const { return dpi_; }
  // Reads the sizes and the density again and brings Screen up to date (after a resize, a
  // fullscreen switch or a move to another display).
  void RefreshSize();

  bool IsFullscreen() const;
  void SetFullscreen(bool fullscreen);
  void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
  bool VsyncEnabled() const { return vsync_; }
  void SwapBuffers();

 private:
  SdlWindow() = default;
  void Create(const WindowSettings& settings);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoStarted_ = false;
  bool vsync_ = false;
  int width_ = 0, height_ = 0;
  int drawableWidth_ = 0, drawableHeight_ = 0;
  float dpi_ = 0.0f;
  float dpiOverride_ = 0.0f;
  int safeAreaTop_ = 0, safeAreaBottom_ = 0;
  std::function<std::pair<int, int>()> safeAreaSource_;
  bool es_ = false;
  // The screen as it was before the window, given back when it closes.
  int previousWidth_ = 0, previousHeight_ = 0;
  float previousDpi_ = 0.0f;
  SafeArea previousSafeArea_;
};

}  // namespace Engine
