#pragma once
// GameWindow: everything a windowed run adds to a world. It opens the SDL window with its GL
// context, makes the GL renderer the world's render back end, feeds the window's input to a new
// input system (unless the world already has one, as when the bot plays), installs the SDL
// web-link opener and hosts the developer panel. The app's loop then goes:
//
//   window->PumpEvents();  if (window->CloseRequested()) stop;
//   world.Step(dt);        // draws, through the render system
//   window->Present();     // developer panel, swap
//   window->PaceFrame();
//
// Keys the window keeps for itself: F11 toggles fullscreen, the back-quote opens and closes the
// developer panel. Closing the window asks the loop to stop. The world must outlive the window.
#include <memory>
#include <string>

#include "engine/platform/sdl/DevPanel.h"
#include "engine/platform/sdl/FramePacer.h"
#include "engine/platform/sdl/SdlInputBackend.h"
#include "engine/platform/sdl/SdlWebLinkOpener.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Picture.h"

namespace Engine {

class World;

class GameWindow {
 public:
  // None when there is no display (the reason says why; the caller goes headless). Throws
  // when there is a display but the window, the GL context, a shader or the font fails.
  static std::unique_ptr<GameWindow> Open(World& world, const WindowSettings& settings, std::string& noDisplayReason);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Handles every pending window event and queues the input for the next frame.
  void PumpEvents();
  bool CloseRequested() const { return closeRequested_; }
  void RequestClose() { closeRequested_ = true; }
  // Draws the developer panel over the frame and shows the frame.
  void Present();
  // Sleeps until the next frame is due at the world's target frame rate.
  void PaceFrame();
  // The frame drawn so far (call before Present).
  Picture ReadScreen() const { return renderer_->ReadScreen(); }

  SdlWindow& Window() { return *window_; }
  GlRenderer& Renderer() { return *renderer_; }
  DevPanel& Panel() { return *panel_; }
  // The input back end feeding the world, or nullptr when the world came with its own.
  SdlInputBackend* Input() { return input_; }

 private:
  GameWindow(World& world, std::unique_ptr<SdlWindow> window);
  void SyncViewport();

  World& world_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<DevPanel> panel_;
  SdlInputBackend* input_ = nullptr;  // owned by the world's input system
  SdlWebLinkOpener opener_;
  IWebLinkOpener* previousOpener_ = nullptr;
  FramePacer pacer_;
  bool closeRequested_ = false;
};

}  // namespace Engine
