#pragma once
// The display the game draws on: its size in pixels, density and safe area. The window back end
// keeps it up to date; headless runs use a phone-like portrait default.
#include "engine/math/Vec2.h"

namespace Engine {

struct SafeArea {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

class Screen {
 public:
  static int Width();
  static int Height();
  static float Dpi();
  // The part of the screen not covered by notches and rounded corners, in pixels from the
  // bottom-left corner.
  static SafeArea GetSafeArea();
  static void Set(int width, int height, float dpi);
  static void SetSafeArea(const SafeArea& area);
  // 1080 x 1920 at 440 dpi with a full-screen safe area.
  static void Reset();
};

}  // namespace Engine
