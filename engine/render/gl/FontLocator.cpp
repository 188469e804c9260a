/*
 * Asks fontconfig for the installed fonts, closest first, and picks the first one whose format can
 * be read and whose file exists. Find builds a pattern from the wanted family, walks the sorted
 * matches through IsReadable, and releases its fontconfig objects before it returns the path or
 * throws for lack of one.
 */
#include "engine/render/gl/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <string>

#include "engine/core/Errors.h"

namespace Engine {

namespace {

// stb_truetype reads TrueType outlines (and most CFF); bitmap-only and Type 1 fonts it cannot.
bool IsReadable(FcPattern* font) {
  FcChar8* format = nullptr;
  // A font that states no format is let through; loading it decides.
  if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch) return true;
  std::string f = reinterpret_cast<const char*>(format);
  return f == "TrueType" || f == "CFF";
}

}  // namespace

std::filesystem::path FontLocator::Find(std::string_view family) {
  // A private configuration, destroyed afterwards: nothing of fontconfig stays alive.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) throw NotSupportedError("Could not load the fontconfig configuration to find a font");

  std::string wanted(family);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.c_str()));
  // A second family is a weaker preference: when the wanted one is not installed, sans-serif fonts
  // still sort ahead.
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);

  std::filesystem::path found;
  FcResult result = FcResultNoMatch;
  // FcFalse turns trimming off. Trimming drops fonts that add no new characters, which could
  // remove the readable file further down the list.
  FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result);
  if (fonts != nullptr) {
    for (int i = 0; i < fonts->nfont && found.empty(); ++i) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !IsReadable(fonts->fonts[i]))
        continue;
      // The string belongs to the font's pattern, so it is copied into a path before the set is
      // destroyed.
      std::filesystem::path candidate(reinterpret_cast<const char*>(file));
      std::error_code error;
      if (std::filesystem::is_regular_file(candidate, error)) found = candidate;
    }
    FcFontSetDestroy(fonts);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);

  if (found.empty())
    throw NotSupportedError("No font is installed for the game's text (looked for '" + wanted +
                            "' through fontconfig); install the fonts-dejavu-core package");
  return found;
}

}  // namespace Engine
