/*
 * Holds an RGB byte image whose rows run bottom-up and converts between float colours and bytes at
 * its edges. Pixel access goes through one bounds-checked offset, so reads and writes share the
 * same layout. The PNG paths use the stb libraries and reverse the row order on the way out and on
 * the way in, so a picture written and read back keeps its orientation. Bad sizes, bad coordinates
 * and file failures are reported by exceptions.
 */
#include "engine/render/gl/Picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Errors.h"
#include "engine/math/Scalar.h"

namespace Engine {

namespace {

// Rounds to the nearest byte after clamping, so 0.5 gives 127.5 and is stored as 128.
uint8_t ToByte(float channel) { return static_cast<uint8_t>(std::lround(Scalar::ClampUnit(channel) * 255.0f)); }

// Rows swapped end for end: bottom-up <-> top-down.
void FlipRows(std::vector<uint8_t>& pixels, int width, int height) {
  const size_t row = static_cast<size_t>(width) * Picture::CHANNELS;
  // Swaps row y with its mirror and stops halfway; going the full height would swap everything
  // back. With an odd height the middle row stays in place.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(pixels.begin() + static_cast<long>(y * row), pixels.begin() + static_cast<long>((y + 1) * row),
                     pixels.begin() + static_cast<long>((height - 1 - y) * row));
}

}  // namespace

Picture::Picture(int width, int height) : width_(width), height_(height) {
  // Both checks come before the allocation, because a negative int cast to size_t would become an
  // enormous size.
  if (width < 0) throw ArgumentOutOfRangeError("width", "A picture cannot have a negative width.");
  if (height < 0) throw ArgumentOutOfRangeError("height", "A picture cannot have a negative height.");
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * CHANNELS, 0);
}

size_t Picture::Offset(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) throw IndexOutOfRangeError();
  // Index of the pixel's red byte; green and blue follow it. In a picture 4 wide, pixel (1, 2)
  // starts at (2 * 4 + 1) * 3 = 27.
  return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * CHANNELS;
}

Rgba Picture::GetPixel(int x, int y) const {
  size_t i = Offset(x, y);
  return Rgba::FromBytes(pixels_[i], pixels_[i + 1], pixels_[i + 2]);
}

void Picture::SetPixel(int x, int y, const Rgba& color) {
  size_t i = Offset(x, y);
  pixels_[i] = ToByte(color.r);
  pixels_[i + 1] = ToByte(color.g);
  pixels_[i + 2] = ToByte(color.b);
}

void Picture::WritePng(const std::filesystem::path& file) const {
  if (Empty()) throw InvalidOperationError("Cannot write an empty picture to '" + file.string() + "'");
  // The flip works in place, so it runs on a copy and this const method leaves the picture as it
  // was.
  std::vector<uint8_t> topDown = pixels_;
  FlipRows(topDown, width_, height_);
  // The stride is exactly width * 3 because rows are stored without padding. stb returns 0 on
  // failure.
  if (stbi_write_png(file.c_str(), width_, height_, CHANNELS, topDown.data(), width_ * CHANNELS) == 0)
    throw InvalidOperationError("Could not write the picture to '" + file.string() + "'");
}

Picture Picture::ReadPng(const std::filesystem::path& file) {
  int w = 0, h = 0, channels = 0;
  // Asking for CHANNELS makes stb convert whatever the file holds to RGB; `channels` only receives
  // the file's own count. That is why the copy below can take w * h * 3 bytes.
  stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, CHANNELS);
  if (data == nullptr)
    throw InvalidOperationError("Could not read the picture '" + file.string() + "': " + stbi_failure_reason());
  Picture picture(w, h);
  std::memcpy(picture.pixels_.data(), data, picture.pixels_.size());
  stbi_image_free(data);
  FlipRows(picture.pixels_, w, h);
  return picture;
}

}  // namespace Engine
