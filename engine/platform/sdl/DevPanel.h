#pragma once
// DevPanel: the developer panel over the game, drawn with Dear ImGui (its SDL2 and OpenGL3
// back ends), opened and closed with the back-quote key. It shows the registered pages as tabs,
// after a built-in "Renderer" page with the frame's costs. While it is open it takes presses of
// the mouse and keys when the pointer is over it or a text field has focus, so dragging a slider
// does not steer the game; releases always reach the game, so nothing stays held.
#include <string>

#include "engine/render/gl/ShaderLibrary.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {

struct RenderStats;

class DevPanel {
 public:
  // Needs the window's GL context current. One panel at a time (ImGui has one context).
  DevPanel(SDL_Window* window, void* glContext, GlslDialect dialect);
  ~DevPanel();
  DevPanel(const DevPanel&) = delete;
  DevPanel& operator=(const DevPanel&) = delete;

  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  void Toggle() { visible_ = !visible_; }

  // Feeds one event to the panel; true when the panel took it and the game should not see it
  // (the toggle key itself, or input aimed at the open panel).
  bool ProcessEvent(const SDL_Event& event);
  // Draws the open panel over the frame (nothing while closed).
  void Draw(const RenderStats& stats);

 private:
  bool visible_ = false;
  std::string failedPage_;  // the page whose last draw threw, so the error is logged once
};

}  // namespace Engine
