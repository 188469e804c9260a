/*
 * Turns SDL events into the engine's input events and holds them in a queue between two polls.
 * HandleEvent translates each event on arrival, using the sizes last given to SetViewport, so a
 * resize does not move positions already queued. Touches also pass through a table of fingers now
 * down, which gives each a small id from its down event to its up event. Poll hands the queue over
 * and empties it, while the finger table lives on across polls.
 */
#include "engine/platform/sdl/SdlInputBackend.h"

#include <SDL.h>

#include <algorithm>

namespace Engine {

namespace {

// SDL's buttons to the engine's: 0 left, 1 right, 2 middle; -1 for the others.
int ButtonOf(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

// Sizes are kept at 1 or more, so FromWindow never divides by zero, even for a window reported as
// 0 x 0.
void SdlInputBackend::SetViewport(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  windowWidth_ = static_cast<float>(std::max(windowWidth, 1));
  windowHeight_ = static_cast<float>(std::max(windowHeight, 1));
  drawableWidth_ = static_cast<float>(std::max(drawableWidth, 1));
  drawableHeight_ = static_cast<float>(std::max(drawableHeight, 1));
}

// A window point names a whole point-sized cell; its centre is where the pointer is.
Vec2 SdlInputBackend::FromWindow(float x, float y) const {
  float sx = drawableWidth_ / windowWidth_, sy = drawableHeight_ / windowHeight_;
  // With a 540 x 960 window and a 1080 x 1920 drawable, the top-left point (0, 0) becomes (1,
  // 1919).
  return {(x + 0.5f) * sx, drawableHeight_ - (y + 0.5f) * sy};
}

// SDL gives touches as fractions of the window from the top, so y is flipped: 0.25 on a 1920-pixel
// drawable becomes 1440.
Vec2 SdlInputBackend::FromNormalized(float x, float y) const { return {x * drawableWidth_, (1.0f - y) * drawableHeight_}; }

const SdlInputBackend::Finger* SdlInputBackend::FindFinger(int64_t touch, int64_t finger) const {
  for (const Finger& f : fingers_)
    if (f.touch == touch && f.finger == finger) return &f;
  return nullptr;
}

int SdlInputBackend::AddFinger(int64_t touch, int64_t finger) {
  // Counts up to the first id no held finger has: with 0 and 2 down, the new finger gets 1.
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
  fingers_.push_back({touch, finger, id});
  return id;
}

void SdlInputBackend::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // SDL marks mouse events it makes from touches with this id; the touch itself arrives as a
      // finger event.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      queue_.push_back(InputEvent::Mouse(InputEventType::MouseMove, 0,
                                         FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button = ButtonOf(e.button.button);
      if (e.button.which == SDL_TOUCH_MOUSEID || button < 0) return;
      Vec2 p = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      queue_.push_back(InputEvent::Mouse(e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseDown : InputEventType::MouseUp, button, p));
      return;
    }
    case SDL_FINGERDOWN: {
      // A second down for a finger already held is dropped, so one touch can't occupy two ids.
      if (FindFinger(e.tfinger.touchId, e.tfinger.fingerId) != nullptr) return;
      int id = AddFinger(e.tfinger.touchId, e.tfinger.fingerId);
      queue_.push_back(InputEvent::Finger(InputEventType::FingerDown, id, FromNormalized(e.tfinger.x, e.tfinger.y)));
      return;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // A finger that touched down before the window was there is not ours to report.
      const Finger* finger = FindFinger(e.tfinger.touchId, e.tfinger.fingerId);
      if (finger == nullptr) return;
      // The id is copied because erasing from fingers_ below invalidates the `finger` pointer.
      int id = finger->id;
      Vec2 p = FromNormalized(e.tfinger.x, e.tfinger.y);
      if (e.type == SDL_FINGERMOTION) {
        queue_.push_back(InputEvent::Finger(InputEventType::FingerMove, id, p));
      } else {
        queue_.push_back(InputEvent::Finger(InputEventType::FingerUp, id, p));
        // Frees the id for the next touch, after the up event carrying it is queued.
        std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
      }
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat != 0 || e.key.keysym.sym == SDLK_UNKNOWN) return;
      queue_.push_back(InputEvent::Key(e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp,
                                       static_cast<KeyboardKey>(e.key.keysym.sym)));
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        queue_.push_back({InputEventType::FocusLost, 0, {}, KeyboardKey::None});
        fingers_.clear();  // the input state cancels them; their later events are strays
      }
      return;
    default:
      return;
  }
}

// Appends to `out` and keeps what is already there.
void SdlInputBackend::Poll(std::vector<InputEvent>& out) {
  out.insert(out.end(), queue_.begin(), queue_.end());
  queue_.clear();
}

}  // namespace Engine
