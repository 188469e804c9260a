#pragma once
// RenderCapture: one picture of what a camera sees, at the screen's size (the tutorial
// flip-book recorder takes these). The camera draws into a fresh render target of W x H with
// a 24-bit depth buffer, the pixels are read back as RGB, and the camera gets its own target
// back. Without a GL renderer (headless runs) nothing is drawn and the picture is black, so
// code that captures still runs the same way.
#include "engine/render/gl/Picture.h"

namespace Engine {

class Camera;

class RenderCapture {
 public:
  static Picture RenderToPicture(Camera& camera);
};

}  // namespace Engine
