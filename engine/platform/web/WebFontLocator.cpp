// FontLocator on the web: there is no fontconfig in a browser, so the font the game's text uses
// is packed with the assets (scripts/web-build copies Debian's DejaVu Sans into the package).
#include <system_error>

#include "engine/core/Errors.h"
#include "engine/render/gl/FontLocator.h"

namespace Engine {

namespace {

constexpr const char* PACKED_FONT = "/fonts/DejaVuSans.ttf";

}  // namespace

std::filesystem::path FontLocator::Find(std::string_view family) {
  std::error_code error;
  if (std::filesystem::is_regular_file(PACKED_FONT, error)) return PACKED_FONT;
  throw NotSupportedError("The page's package holds no font for the game's text (looked for '" + std::string(family) +
                          "' as " + PACKED_FONT + "); rebuild it with scripts/web-build");
}

}  // namespace Engine
