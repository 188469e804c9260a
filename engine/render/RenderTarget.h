#pragma once
// An off-screen picture a camera can draw into instead of the screen (the tutorial flip-book
// capture). This is only the description; the GL back end owns the GPU side and keys it by Id().
#include <cstdint>

namespace Engine {

class RenderTarget {
 public:
  // Width and height in pixels, at least 1; depthBits 0, 16 or 24.
  RenderTarget(int width, int height, int depthBits = 24);
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int DepthBits() const { return depthBits_; }
  // Unique for the life of the process, never 0.
  uint32_t Id() const { return id_; }

 private:
  int width_;
  int height_;
  int depthBits_;
  uint32_t id_;
};

}  // namespace Engine
