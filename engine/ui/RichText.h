#pragma once
// RichText: the markup of UI labels and log lines, split into runs of one style each.
//
//   <color=#1B8BB5>...</color>   <color=#1B8BB5CC>...</color>   <color=magenta>...</color>
//   <b>...</b>   <i>...</i>   <size=48>...</size>
//
// Tags nest. A tag is markup only when it is well formed (a known name, a valid value) and
// properly closed by its own closing tag; anything else, an unknown tag, a bad colour, an
// unclosed or crossed tag, a stray closing tag, stays in the text as written, so a mistake
// shows on screen instead of silently eating text. Names are case-insensitive.
//
// A colour tag sets the run's colour; its alpha is multiplied by the base colour's alpha, so
// fading a label fades its coloured words with it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rgba.h"

namespace Engine {

struct TextStyle {
  Rgba color = Rgba::White();
  int size = 14;
  bool bold = false;
  bool italic = false;
  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  std::string text;
  TextStyle style;
  bool operator==(const TextRun&) const = default;
};

class RichText {
 public:
  // The runs of `text`, in order; neighbouring runs of the same style are merged, empty runs
  // dropped.
  static std::vector<TextRun> Parse(std::string_view text, const TextStyle& base);
  // "#RRGGBB", "#RRGGBBAA" (hex digits of either case) or one of the colour names (aqua,
  // black, blue, brown, cyan, darkblue, fuchsia, green, grey/gray, lightblue, lime, magenta,
  // maroon, navy, olive, orange, purple, red, silver, teal, white, yellow); nullopt otherwise.
  static std::optional<Rgba> ParseColor(std::string_view value);
  // The text as displayed: the markup removed, literal tags kept.
  static std::string StripTags(std::string_view text);
};

}  // namespace Engine
