#pragma once
// WebPage: what the web build asks of the page it runs in (app/web/index.html): the canvas's
// size, the density, the safe area, whether the page is hidden, and a way to show the player a
// message over the page when the game cannot run.
#include <string>
#include <utility>

namespace Engine {

class WebPage {
 public:
  // The canvas's size in CSS pixels (the page lays it out; the drawing buffer is this times the
  // device pixel ratio).
  static std::pair<int, int> CanvasSize();
  static float DevicePixelRatio();
  // The density the game is told: a phone's CSS pixel is about 1/160 inch, a desktop's 1/96
  // (CSS's own inch); the device pixel ratio scales either to real pixels.
  static float Dpi();
  // The bands of the page's top and bottom edges a notch, a camera cut-out or a gesture bar
  // covers (CSS env(safe-area-inset-top / -bottom)), in drawing-buffer pixels.
  static std::pair<int, int> SafeAreaBands();
  static bool IsHidden();
  // Replaces the game with a message (no WebGL 2, a failure at start).
  static void ShowFailure(const std::string& message);
  // The first frame is on the canvas: the page takes its loading bar away.
  static void ReportReady();
};

}  // namespace Engine
