#include "engine/render/gl/TextLayout.h"

#include <algorithm>

#include "engine/render/gl/FontAtlas.h"

namespace Engine {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr int TAB_SPACES = 4;

struct Item {
  char32_t codepoint;
  int run;
  float scale;  // of the run's size against the atlas's base size
  // Held while later glyphs are fetched, so the atlas must keep the glyphs it returned in place
  // until Layout is done.
  const FontGlyph* glyph;
  float advance;  // with kerning against the previous glyph of the same run
};

struct Line {
  size_t begin;
  size_t end;    // past the last item (not counting a line-ending '\n')
  float width;   // without trailing spaces
  float ascent;
  float height;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// The share of a line's spare width that goes to its left; the left anchors fall to the default,
// 0.
float HAlignFactor(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: return 0.5f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
  }
}

float VAlignFactor(TextAnchor a) {
  switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight: return 0.5f;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
  }
}

}  // namespace

void TextLayout::DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
  // The smallest value each length may encode: anything below is an overlong form.
  static constexpr char32_t MIN_FOR_LENGTH[] = {0, 0x80, 0x800, 0x10000};
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the number of continuation bytes. A stray continuation byte
    // or one from 0xF8 up gives -1, which fails the check below before it can index the table.
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra == 0) {
      out.push_back(c);
      ++i;
      continue;
    }
    bool ok = extra > 0 && i + static_cast<size_t>(extra) < text.size();
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. E2 82 AC
    // gives 0x2, then 0x82, then 0x20AC.
    char32_t cp = ok ? static_cast<char32_t>(c & (0x3F >> extra)) : 0;
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      ok = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Surrogates and values past 0x10FFFF are refused too. C0 80 decodes to 0, below 0x80, so each
    // of its two bytes becomes a replacement.
    if (!ok || cp < MIN_FOR_LENGTH[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(REPLACEMENT);
      ++i;  // resynchronise on the next byte
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
}

TextLayoutInfo TextLayout::Layout(FontAtlas& font, const std::vector<TextRun>& runs, const Rect& box, TextAnchor alignment,
                                  std::vector<GlyphQuad>& out) {
  TextLayoutInfo info;
  if (runs.empty()) return info;

  // Code points with their glyphs and advances. The working lists are kept between calls (the
  // layout never runs inside itself), so laying out a label allocates only what `out` grows by.
  static thread_local std::vector<Item> items;
  static thread_local std::vector<char32_t> codepoints;
  static thread_local std::vector<Line> lines;
  items.clear();
  lines.clear();
  for (size_t r = 0; r < runs.size(); ++r) {
    codepoints.clear();
    DecodeUtf8(runs[r].text, codepoints);
    float scale = static_cast<float>(std::max(runs[r].style.size, 1)) / FontAtlas::BASE_SIZE;
    const FontGlyph* previous = nullptr;
    for (char32_t cp : codepoints) {
      if (cp == U'\r') continue;
      const FontGlyph* glyph = &font.Glyph(cp == U'\t' || cp == U'\n' ? U' ' : cp);
      float advance = glyph->advance * scale * (cp == U'\t' ? TAB_SPACES : 1);
      if (cp == U'\n') advance = 0.0f;
      if (previous != nullptr && cp != U'\n') advance += font.Kerning(*previous, *glyph) * scale;
      // A thickened glyph grows by the edge shift on both sides.
      if (runs[r].style.bold && cp != U'\n') advance += 2.0f * BOLD_EDGE_SHIFT / FontAtlas::DISTANCE_PER_PIXEL * scale;
      items.push_back({cp, static_cast<int>(r), scale, glyph, advance});
      previous = cp == U'\n' ? nullptr : glyph;
    }
  }

  // Greedy line breaking: remember the last place after a space; when a glyph crosses the right
  // edge, break there, or right here when the line has no space yet.
  const bool wrap = box.width > 0.0f;
  auto closeLine = [&](size_t begin, size_t end, float fallbackScale) {
    Line line{begin, end, 0.0f, 0.0f, 0.0f};
    float maxScale = 0.0f;
    size_t last = end;
    while (last > begin && IsSpace(items[last - 1].codepoint)) --last;
    for (size_t i = begin; i < end; ++i) {
      if (i < last) line.width += items[i].advance;
      maxScale = std::max(maxScale, items[i].scale);
    }
    if (maxScale <= 0.0f) maxScale = fallbackScale;
    line.ascent = font.Ascent() * maxScale;
    line.height = font.LineHeight() * maxScale;
    lines.push_back(line);
  };
  size_t lineStart = 0, lastBreak = 0;
  float x = 0.0f;
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    if (item.codepoint == U'\n') {
      closeLine(lineStart, i, item.scale);
      lineStart = lastBreak = i + 1;
      x = 0.0f;
      continue;
    }
    if (wrap && !IsSpace(item.codepoint) && i > lineStart && x + item.advance > box.width) {
      size_t breakAt = lastBreak > lineStart ? lastBreak : i;
      closeLine(lineStart, breakAt, item.scale);
      lineStart = lastBreak = breakAt;
      x = 0.0f;
      for (size_t k = breakAt; k < i; ++k) x += items[k].advance;
    }
    x += item.advance;
    if (IsSpace(item.codepoint)) lastBreak = i + 1;
  }
  closeLine(lineStart, items.size(), items.empty() ? 1.0f : items.back().scale);

  float blockHeight = 0.0f, widest = 0.0f;
  for (const Line& line : lines) {
    blockHeight += line.height;
    widest = std::max(widest, line.width);
  }
  float top = box.y + box.height - (box.height - blockHeight) * VAlignFactor(alignment);
  float hFactor = HAlignFactor(alignment);

  info.lineCount = static_cast<int>(lines.size());
  info.bounds = {box.x + (box.width - widest) * hFactor, top - blockHeight, widest, blockHeight};

  float lineTop = top;
  for (const Line& line : lines) {
    float baseline = lineTop - line.ascent;
    float pen = box.x + (box.width - line.width) * hFactor;
    for (size_t i = line.begin; i < line.end; ++i) {
      const Item& item = items[i];
      const FontGlyph& g = *item.glyph;
      const TextStyle& style = runs[static_cast<size_t>(item.run)].style;
      if (g.visible && !IsSpace(item.codepoint)) {
        float w = g.width * item.scale, h = g.height * item.scale;
        float x0 = pen + g.left * item.scale, y1 = baseline + g.top * item.scale;
        out.push_back({{x0, y1 - h, w, h}, g.uv, style.color, style.bold ? BOLD_EDGE_SHIFT : 0.0f,
                       style.italic ? ITALIC_SLANT : 0.0f, item.run});
      }
      pen += item.advance;
    }
    lineTop -= line.height;
  }
  return info;
}

}  // namespace Engine
