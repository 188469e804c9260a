/*
 * Turns sprite paths into GL textures, loading each path once and remembering the result, failures
 * included. Get looks the path up and calls Load on a miss; Load finds the file through Resolve,
 * decodes it, flips its rows and uploads it with MakeTexture. A stored 0 marks a failure, which
 * Get answers with the shared white texture.
 */
#include "engine/render/gl/GlTextureCache.h"

#include "engine/render/gl/GlApi.h"
#include <stb_image.h>

#include <algorithm>
#include <filesystem>

#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

// Leaves the new texture bound to the active unit and the unpack alignment at 1, so callers must
// not count on earlier bindings.
unsigned MakeTexture(int width, int height, const unsigned char* rgba) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (width > 1 || height > 1) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    // A single texel has no smaller levels to blend, so it needs no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  }
  return texture;
}

// The picture file of a sprite path, which stays inside the assets directory (content checks
// the paths it writes; a path made in code gets the same rules here).
std::filesystem::path Resolve(const std::string& path) {
  std::error_code error;
  std::string normalized, why;
  if (!AssetPath::Normalize(path, normalized, why)) return {};
  const std::filesystem::path root = std::filesystem::canonical(Assets::RootDirectory(), error);
  if (error) return {};
  const std::filesystem::path base = Assets::RootDirectory() / normalized;
  // The bare path comes first, so a name that already has its extension matches as it is.
  // Extensions are appended, not replaced: "UI/Star.v2" tries "UI/Star.v2.png". The first file
  // found ends the search, even if it is then refused for lying outside the root.
  for (const char* extension : {"", ".png", ".jpg", ".jpeg", ".tga", ".bmp"}) {
    std::filesystem::path file = base;
    file += extension;
    if (std::filesystem::is_regular_file(file, error)) return AssetPath::IsInside(root, file) ? file : std::filesystem::path();
  }
  return {};
}

}  // namespace

GlTextureCache::GlTextureCache() {
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(1, 1, white);
}

GlTextureCache::~GlTextureCache() {
  for (auto& [path, texture] : textures_)
    if (texture != 0) glDeleteTextures(1, &texture);
  glDeleteTextures(1, &white_);
}

unsigned GlTextureCache::Get(const std::string& path) {
  if (path.empty()) return white_;
  auto it = textures_.find(path);
  // A 0 from Load is stored too, so a bad path costs one disk search and one warning, not one per
  // call.
  if (it == textures_.end()) it = textures_.emplace(path, Load(path)).first;
  return it->second != 0 ? it->second : white_;
}

unsigned GlTextureCache::Load(const std::string& path) {
  std::filesystem::path file = Resolve(path);
  if (file.empty()) {
    Log::Warning("No picture for the sprite '" + path + "' under " + Assets::RootDirectory().string() + "; drawing its colour only");
    return 0;
  }
  int w = 0, h = 0, channels = 0;
  // The 4 makes stb_image deliver RGBA whatever the file holds, matching the row size below and
  // the upload format.
  stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (pixels == nullptr) {
    Log::Warning("Could not load the picture '" + file.string() + "': " + stbi_failure_reason());
    return 0;
  }
  const size_t row = static_cast<size_t>(w) * 4;
  // Swaps rows from both ends inwards: with h = 5, rows 0 and 4, then 1 and 3, change places and
  // row 2 stays.
  for (int y = 0; y < h / 2; ++y)
    std::swap_ranges(pixels + y * row, pixels + (y + 1) * row, pixels + (h - 1 - y) * row);
  unsigned texture = MakeTexture(w, h, pixels);
  stbi_image_free(pixels);
  return texture;
}

}  // namespace Engine
