#pragma once
// WebFrameLoop: the game's frame loop in a browser, which owns the loop: the game gets one call
// per animation frame (requestAnimationFrame, so the display's rate and no frame while the page
// is not shown) instead of looping itself.
//
// Frames are held, not run, while the page is hidden (the game pauses with the tab). After a
// hold `resumed` is called before the next frame, so the caller's clock does not count the
// pause as game time. Saves never hold a frame: each is in the browser's storage when it
// returns (WebStorage).
#include <functional>

namespace Engine {

class WebFrameLoop {
 public:
  struct Callbacks {
    std::function<bool()> frame;    // one frame; false ends the loop
    std::function<void()> resumed;  // before the first frame after a hold
    std::function<void()> ending;   // once, after the last frame: the caller saves and tears down
    std::function<void()> ended;    // once, when IndexedDB has everything `ending` saved
  };
  // Starts the loop and returns at once; the browser calls the frames from then on.
  static void Start(Callbacks callbacks);
};

}  // namespace Engine
