/*
 * Picks the font atlas for a label and loads it the first time its name is asked for. The
 * constructor loads the default atlas, which answers the empty name and stands in when a lookup
 * fails. Get tries the names already resolved, then a file under the assets directory, then
 * fontconfig, and stores the outcome in named_, so later calls with that name skip the search.
 */
#include "engine/render/gl/FontLibrary.h"

#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/render/gl/FontLocator.h"

namespace Engine {

FontLibrary::FontLibrary(const std::filesystem::path& defaultFontFile) {
  std::filesystem::path file = defaultFontFile.empty() ? FontLocator::Find() : defaultFontFile;
  default_ = std::make_shared<FontAtlas>(file);
}

FontAtlas& FontLibrary::Get(const std::string& fontName) {
  if (fontName.empty()) return *default_;
  if (auto it = named_.find(fontName); it != named_.end()) return *it->second;

  std::shared_ptr<FontAtlas> atlas;
  std::error_code error;
  // A font file is looked for inside the assets directory only.
  std::string normalized, why;
  const bool isAssetPath = AssetPath::Normalize(fontName, normalized, why);
  const std::filesystem::path root = std::filesystem::canonical(Assets::RootDirectory(), error);
  const std::filesystem::path asset = Assets::RootDirectory() / normalized;
  // The name is tried as written first, so one that carries its extension works too; "Fonts/Title"
  // then tries Fonts/Title.ttf before Fonts/Title.otf.
  for (const char* extension : {"", ".ttf", ".otf"}) {
    if (!isAssetPath || root.empty()) break;
    std::filesystem::path file = asset;
    file += extension;
    if (std::filesystem::is_regular_file(file, error) && AssetPath::IsInside(root, file)) {
      try {
        atlas = std::make_shared<FontAtlas>(file);
      } catch (const Error& e) {
        Log::Warning(std::string("Using the default font instead of '") + fontName + "': " + e.what());
      }
      break;
    }
  }
  if (atlas == nullptr && !isAssetPath) {
    Log::Warning(std::string("Using the default font instead of '") + fontName + "': " + why);
    atlas = default_;
  }
  if (atlas == nullptr) {
    // Not an asset: a family name fontconfig may know. Its best match may be the default file.
    try {
      std::filesystem::path file = FontLocator::Find(fontName);
      // Sharing the default atlas avoids rendering its glyphs twice, and ForEach skips entries
      // that point to it.
      atlas = file == default_->File() ? default_ : std::make_shared<FontAtlas>(file);
    } catch (const Error& e) {
      Log::Warning(std::string("Using the default font instead of '") + fontName + "': " + e.what());
      atlas = default_;
    }
  }
  // Fallbacks are stored as well, so a failing name is searched for only once.
  return *named_.emplace(fontName, atlas).first->second;
}

}  // namespace Engine
