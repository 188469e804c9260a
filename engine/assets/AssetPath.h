#pragma once
// AssetPath: the rules for asset paths. A path is relative to the assets directory, uses "/",
// and never climbs out of it: ".." and absolute paths are refused, and a path that leads out
// through a symbolic link is refused once resolved.
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class AssetPath {
 public:
  // "Chunks//Level1" -> "Chunks/Level1". Returns false with a message in `error` for a path that
  // is empty (unless allowEmpty), absolute, climbs with "..", or uses "\".
  static bool Normalize(std::string_view path, std::string& out, std::string& error, bool allowEmpty = false);
  // ".json" for "Chunks/Level1.json"; "" when the last segment has no extension.
  static std::string Extension(std::string_view path);
  // The path without the extension of its last segment.
  static std::string Stem(std::string_view path);
  // Whether `file`, with every symbolic link followed, lies inside `canonicalRoot`.
  static bool IsInside(const std::filesystem::path& canonicalRoot, const std::filesystem::path& file);
};

}  // namespace Engine
