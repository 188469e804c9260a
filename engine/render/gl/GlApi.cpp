/*
 * Reads the current context's GL_VERSION text and turns it into a number and an ES flag; a null
 * text from glGetString becomes an empty one, which gives 0 and false.
 */
#include "engine/render/gl/GlApi.h"

#include <cctype>
#include <string_view>

namespace Engine::GlApi {

namespace {

std::string_view VersionText() {
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return text != nullptr ? std::string_view(text) : std::string_view();
}

constexpr std::string_view ES_PREFIX = "OpenGL ES";

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

int ParseVersion(std::string_view text) {
  // The version comes first (after "OpenGL ES" and, on ES 1, a profile name): major.minor.
  if (text.starts_with(ES_PREFIX)) text.remove_prefix(ES_PREFIX.size());
  while (!text.empty() && !IsDigit(text.front())) text.remove_prefix(1);
  // The size test comes first so that text[1] and text[2] exist. "4.6 (Core Profile)" gives 4 * 10
  // + 6 = 46.
  if (text.size() < 3 || text[1] != '.' || !IsDigit(text[2])) return 0;
  return (text[0] - '0') * 10 + (text[2] - '0');
}

bool IsEsVersion(std::string_view text) { return text.starts_with(ES_PREFIX); }

int Version() { return ParseVersion(VersionText()); }

bool IsEs() { return IsEsVersion(VersionText()); }

}  // namespace Engine::GlApi
