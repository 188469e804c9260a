/*
 * Joins an SDL window to a world: it gives the world's RenderSystem a GL renderer, adds an SDL-fed
 * input system unless the world has one, and installs a web-link opener. PumpEvents offers each
 * event to the developer panel before anything else sees it, and Present draws that panel over the
 * frame before the swap. The destructor withdraws the renderer and the opener only where they are
 * still the ones in use.
 */
#include "engine/platform/sdl/GameWindow.h"

#include <SDL.h>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

std::unique_ptr<GameWindow> GameWindow::Open(World& world, const WindowSettings& settings, std::string& noDisplayReason) {
  std::unique_ptr<SdlWindow> window = SdlWindow::Open(settings, noDisplayReason);
  if (window == nullptr) return nullptr;
  return std::unique_ptr<GameWindow>(new GameWindow(world, std::move(window)));
}

GameWindow::GameWindow(World& world, std::unique_ptr<SdlWindow> window) : world_(world), window_(std::move(window)) {
  GlRendererSettings rendererSettings;
  rendererSettings.dialect = window_->Dialect();
  renderer_ = std::make_unique<GlRenderer>(rendererSettings);
  panel_ = std::make_unique<DevPanel>(window_->Handle(), window_->GlContext(), window_->Dialect());

  RenderSystem::For(world_).SetBackend(renderer_.get());
  if (InputSystem::Of(&world_) == nullptr) {
    auto backend = std::make_unique<SdlInputBackend>();
    // Taken before the move, since the input system then owns the backend; input_ only borrows it
    // and is not set here when the world brought its own input system.
    input_ = backend.get();
    world_.AddSystem<InputSystem>(world_, std::move(backend));
  }
  SyncViewport();
  previousOpener_ = IWebLinkOpener::SetCurrent(&opener_);
}

GameWindow::~GameWindow() {
  if (IWebLinkOpener* current = IWebLinkOpener::SetCurrent(previousOpener_); current != &opener_)
    IWebLinkOpener::SetCurrent(current);  // someone installed another opener since: keep theirs
  // The renderer belongs to this window, so the system must not keep a pointer to it; a backend
  // set by someone else is left alone.
  if (RenderSystem* system = world_.GetSystem<RenderSystem>(); system != nullptr && system->Backend() == renderer_.get())
    system->SetBackend(nullptr);
}

void GameWindow::SyncViewport() {
  // Window units and pixels differ on a high-density display, such as 800 units over 1600 pixels,
  // so both sizes are passed.
  if (input_ != nullptr)
    input_->SetViewport(window_->Width(), window_->Height(), window_->DrawableWidth(), window_->DrawableHeight());
}

void GameWindow::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    if (panel_->ProcessEvent(e)) continue;
    switch (e.type) {
      case SDL_QUIT: closeRequested_ = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
          window_->RefreshSize();
          SyncViewport();
        }
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
          window_->ToggleFullscreen();
          SyncViewport();
        }
        break;
      default: break;
    }
    // Events handled in the switch come here too, F11 included; only those the panel took are held
    // back.
    if (input_ != nullptr) input_->HandleEvent(e);
  }
}

void GameWindow::Present() {
  panel_->Draw(renderer_->LastFrameStats());
  window_->SwapBuffers();
}

// The target is read at each call, so a changed frame rate applies from the next wait.
void GameWindow::PaceFrame() { pacer_.Wait(world_.GetTime().targetFrameRate); }

}  // namespace Engine
