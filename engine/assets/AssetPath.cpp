/*
 * Turns written asset paths into one canonical spelling, splits off extensions, and tests where a
 * file really lies. Normalize, Extension and Stem work on text alone, while IsInside asks the file
 * system. The two kinds of check complement each other, since text cannot show where a link leads.
 */
#include "engine/assets/AssetPath.h"

#include <system_error>

namespace Engine {

// On failure `out` may hold the segments read so far, as "a" for "a/../b", so use it only when the
// result is true.
bool AssetPath::Normalize(std::string_view path, std::string& out, std::string& error, bool allowEmpty) {
  out.clear();
  if (path.find('\\') != std::string_view::npos) {
    error = "asset paths use '/', found '" + std::string(path) + "'";
    return false;
  }
  if (path.find('\0') != std::string_view::npos) {
    error = "an asset path holds a NUL character";
    return false;
  }
  if (!path.empty() && path.front() == '/') {
    error = "asset paths are relative to the assets directory, found the absolute path '" + std::string(path) + "'";
    return false;
  }
  if (path.size() >= 2 && path[1] == ':') {
    error = "asset paths are relative to the assets directory, found '" + std::string(path) + "'";
    return false;
  }
  size_t start = 0;
  // The bound includes size() so that a trailing slash yields one last empty segment, which is
  // dropped: "a//./b/" becomes "a/b".
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view segment = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (segment == "..") {
      error = "asset paths may not climb out with '..', found '" + std::string(path) + "'";
      return false;
    }
    if (!segment.empty() && segment != ".") {
      if (!out.empty()) out += '/';
      out += segment;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (out.empty() && !allowEmpty) {
    error = path.empty() ? "an empty asset path" : "the asset path '" + std::string(path) + "' names no asset";
    return false;
  }
  return true;
}

std::string AssetPath::Extension(std::string_view path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  // A dot in a directory name does not count, nor does one that starts the last segment:
  // "v1.2/Level" and ".hidden" have no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash) ||
      dot == (slash == std::string_view::npos ? 0 : slash + 1))
    return {};
  return std::string(path.substr(dot));
}

std::string AssetPath::Stem(std::string_view path) {
  std::string ext = Extension(path);
  return std::string(path.substr(0, path.size() - ext.size()));
}

bool AssetPath::IsInside(const std::filesystem::path& canonicalRoot, const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::canonical(file, ec);
  // canonical fails for a file that does not exist, which therefore counts as outside.
  if (ec) return false;
  // Compares whole components, so with root "/assets" the file "/assets2/x" gives "../assets2/x"
  // and is refused. The root itself gives "." and is refused too.
  std::filesystem::path relative = resolved.lexically_relative(canonicalRoot);
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

}  // namespace Engine
