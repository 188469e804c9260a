#pragma once
// Finds an installed font file through fontconfig. The game ships no font of its own: its text
// uses the system's DejaVu Sans (the fonts-dejavu-core package) or the closest match.
#include <filesystem>
#include <string_view>

namespace Engine {

class FontLocator {
 public:
  static constexpr std::string_view DEFAULT_FAMILY = "DejaVu Sans";

  // The file of the best installed match for `family` (regular weight). NotSupportedError,
  // naming the package to install, when fontconfig knows no usable font at all.
  static std::filesystem::path Find(std::string_view family = DEFAULT_FAMILY);
};

}  // namespace Engine
