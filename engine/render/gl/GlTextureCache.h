#pragma once
// GlTextureCache: the textures of image assets, by asset path ("UI/Star" -> assets/UI/Star.png,
// or .jpg, .jpeg, .tga, .bmp), loaded with stb_image on first use and kept while the renderer
// lives. Rows are turned over on load so that v = 0 is the bottom of the picture, as in UI
// rectangles. A picture that cannot be loaded draws as plain white (the colour alone), with one
// warning per path.
#include <string>
#include <unordered_map>

namespace Engine {

class GlTextureCache {
 public:
  GlTextureCache();
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  unsigned White() const { return white_; }
  // White for an empty path.
  unsigned Get(const std::string& path);
  int Count() const { return static_cast<int>(textures_.size()); }

 private:
  unsigned Load(const std::string& path);

  unsigned white_ = 0;
  std::unordered_map<std::string, unsigned> textures_;  // 0: could not be loaded
};

}  // namespace Engine
