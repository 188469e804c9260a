#pragma once
// TextLayout: places the glyphs of a label's runs in its rectangle. Lines break at '\n' and,
// when a word would cross the rectangle's right edge, before that word (a word longer than the
// whole line breaks where it reaches the edge). Lines are aligned left, centred or right, and
// the block of lines top, middle or bottom, by the label's anchor; text may run past the bottom
// of the rectangle rather than being cut. Each run keeps its own colour and size; bold thickens
// the glyphs (a shift of the distance-field edge) and italic slants them.
#include <vector>

#include "engine/math/Rgba.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace Engine {

class FontAtlas;

struct GlyphQuad {
  Rect rect;               // in the label rectangle's local space
  Rect uv;                 // in the font atlas
  Rgba color;
  float boldness = 0.0f;   // distance-field edge shift: 0 regular
  float slant = 0.0f;      // how far the top edge leans right, as a fraction of the height
  int run = 0;             // the index of the run it belongs to
};

struct TextLayoutInfo {
  int lineCount = 0;
  Rect bounds;  // around the laid-out lines (pen extents, not ink)
};

class TextLayout {
 public:
  static constexpr float BOLD_EDGE_SHIFT = 0.09f;
  static constexpr float ITALIC_SLANT = 0.2f;

  // Appends the glyph quads of `runs` laid out in `box` to `out`.
  static TextLayoutInfo Layout(FontAtlas& font, const std::vector<TextRun>& runs, const Rect& box, TextAnchor alignment,
                               std::vector<GlyphQuad>& out);
  // The code points of UTF-8 text; a malformed sequence becomes U+FFFD.
  static void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);
};

}  // namespace Engine
