#pragma once
// FontLibrary: the font atlases the UI's labels use. The default font is a system font found by
// fontconfig (or a file given by the caller); a label naming another font gets it from the
// assets folder ("Fonts/Title" -> assets/Fonts/Title.ttf or .otf), else from fontconfig by
// family name, else the default with one warning.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/render/gl/FontAtlas.h"

namespace Engine {

class FontLibrary {
 public:
  // Loads the default font now, so a missing font stops start-up with a clear message:
  // NotSupportedError when fontconfig finds none, InvalidOperationError when the file is bad.
  explicit FontLibrary(const std::filesystem::path& defaultFontFile = {});

  FontAtlas& Default() { return *default_; }
  // The atlas for a label's font name; empty is the default.
  FontAtlas& Get(const std::string& fontName);
  // Every atlas loaded so far (the default first), for uploading what changed.
  template <class F>
  void ForEach(F&& f) {
    f(*default_);
    for (auto& [name, atlas] : named_)
      if (atlas != nullptr && atlas.get() != default_.get()) f(*atlas);
  }

 private:
  std::shared_ptr<FontAtlas> default_;
  std::map<std::string, std::shared_ptr<FontAtlas>, std::less<>> named_;
};

}  // namespace Engine
