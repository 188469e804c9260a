#pragma once
// Picture: an RGB image in memory, 8 bits a channel and no alpha, as read back from the screen or
// from a render target. Rows run from the bottom up, like screen points: pixel (0, 0) is the
// lower-left corner. PNG files store rows top-down; WritePng and ReadPng turn them over.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/math/Rgba.h"

namespace Engine {

class Picture {
 public:
  static constexpr int CHANNELS = 3;

  Picture() = default;
  // Black. ArgumentOutOfRangeError for a negative size.
  Picture(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  // width * height * 3 bytes, rows from the bottom.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  std::vector<uint8_t>& MutablePixels() { return pixels_; }

  // IndexOutOfRangeError outside the picture. Alpha is always 1.
  Rgba GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Rgba& color);

  // InvalidOperationError when the file cannot be written (or the picture is empty).
  void WritePng(const std::filesystem::path& file) const;
  // InvalidOperationError when the file cannot be read as an image.
  static Picture ReadPng(const std::filesystem::path& file);

 private:
  size_t Offset(int x, int y) const;

  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace Engine
