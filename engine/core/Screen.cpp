/*
 * Keeps the display's size, density and safe area in one function-local static, built on first
 * use, which the static accessors share and Reset replaces whole.
 */
#include "engine/core/Screen.h"

namespace Engine {

namespace {
struct ScreenState {
  int width = 1080;
  int height = 1920;
  float dpi = 440.0f;
  SafeArea safeArea{0, 0, 1080, 1920};
};
ScreenState& State() {
  static ScreenState state;
  return state;
}
}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
float Screen::Dpi() { return State().dpi; }
SafeArea Screen::GetSafeArea() { return State().safeArea; }

void Screen::Set(int width, int height, float dpi) {
  ScreenState& s = State();
  // Compared with the old size, so this must run before the new one is stored. A full 1080 x 1920
  // area follows a change to 720 x 1280, while one starting at y = 80 stays as it was.
  bool fullSafeArea = s.safeArea.x == 0 && s.safeArea.y == 0 && s.safeArea.width == s.width &&
                      s.safeArea.height == s.height;
  s.width = width;
  s.height = height;
  s.dpi = dpi;
  if (fullSafeArea) s.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

void Screen::SetSafeArea(const SafeArea& area) { State().safeArea = area; }

void Screen::Reset() { State() = ScreenState{}; }

}  // namespace Engine
