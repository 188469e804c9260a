/*
 * Turns a font file into a single-channel atlas of signed distance field glyphs, rasterised on
 * first request. Glyph answers from the cache or calls Render, which reserves space through
 * Allocate, copies the bitmap into the pixel buffer and widens the range of dirty rows.
 * TakeDirtyRows hands that range over and resets it, so a caller can upload just the rows touched
 * since its last call.
 */
#include "engine/render/gl/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
// The distance field value that lies exactly on a glyph's outline; higher values are inside.
constexpr unsigned char ON_EDGE = 128;
constexpr int GAP = 1;  // empty texels between glyphs, so filtering never bleeds across
}  // namespace

FontAtlas::FontAtlas(const std::filesystem::path& file) : file_(file), info_(std::make_unique<stbtt_fontinfo>()) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw InvalidOperationError("Could not read the font file '" + file.string() + "': it is missing or unreadable");
  // stb_truetype keeps a pointer into these bytes instead of copying them, so data_ must stay
  // unchanged for as long as info_ is used.
  data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty file gets -1 directly, because stb would otherwise read a header that is not there.
  int offset = data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), 0);
  if (offset < 0 || stbtt_InitFont(info_.get(), data_.data(), offset) == 0)
    throw InvalidOperationError("The file '" + file.string() + "' is not a TrueType or OpenType font");

  scale_ = stbtt_ScaleForMappingEmToPixels(info_.get(), BASE_SIZE);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &lineGap);
  ascent_ = static_cast<float>(ascent) * scale_;
  descent_ = static_cast<float>(descent) * scale_;
  lineGap_ = static_cast<float>(lineGap) * scale_;
  pixels_.assign(static_cast<size_t>(SIZE) * SIZE, 0);
}

FontAtlas::~FontAtlas() = default;

const FontGlyph& FontAtlas::Glyph(char32_t codepoint) {
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
  int index = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
  // Excluding '?' itself ends the recursion when the font lacks that too; glyph index 0 is then
  // rendered. The fallback is cached under the missing codepoint, so the search happens once per
  // character.
  if (index == 0 && codepoint != U'?') {
    FontGlyph fallback = Glyph(U'?');
    return glyphs_.emplace(codepoint, fallback).first->second;
  }
  return glyphs_.emplace(codepoint, Render(index)).first->second;
}

FontGlyph FontAtlas::Render(int glyphIndex) {
  FontGlyph glyph;
  glyph.index = glyphIndex;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(info_.get(), glyphIndex, &advance, &bearing);
  glyph.advance = static_cast<float>(advance) * scale_;

  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* sdf = stbtt_GetGlyphSDF(info_.get(), scale_, glyphIndex, PADDING, ON_EDGE,
                                         DISTANCE_PER_PIXEL * 255.0f, &w, &h, &xoff, &yoff);
  if (sdf == nullptr || w <= 0 || h <= 0) {
    if (sdf != nullptr) stbtt_FreeSDF(sdf, nullptr);
    return glyph;  // nothing to draw: a space
  }
  int x = 0, y = 0;
  if (!Allocate(w, h, x, y)) {
    stbtt_FreeSDF(sdf, nullptr);
    if (!warnedFull_) {
      Log::Warning("The font atlas of '" + file_.string() + "' is full; further characters show as '?'");
      warnedFull_ = true;
    }
    // Looks only in the cache, since rendering '?' now would need atlas space as well. Without a
    // cached one, the glyph keeps its advance but draws nothing.
    auto fallback = glyphs_.find(U'?');
    if (fallback != glyphs_.end()) return fallback->second;
    return glyph;
  }
  // stb's bitmap runs top-down; the atlas bottom-up.
  for (int row = 0; row < h; ++row) {
    const unsigned char* src = sdf + static_cast<size_t>(row) * w;
    // With y = 1 and h = 10, source row 0 lands on atlas row 10 and row 9 on atlas row 1.
    uint8_t* dst = pixels_.data() + static_cast<size_t>(y + h - 1 - row) * SIZE + x;
    std::copy(src, src + w, dst);
  }
  stbtt_FreeSDF(sdf, nullptr);
  dirtyFirst_ = std::min(dirtyFirst_, y);
  dirtyEnd_ = std::max(dirtyEnd_, y + h);

  glyph.left = static_cast<float>(xoff);
  // stb measures yoff downward from the baseline, so -30 becomes a top edge 30 above it.
  glyph.top = static_cast<float>(-yoff);
  glyph.width = static_cast<float>(w);
  glyph.height = static_cast<float>(h);
  glyph.uv = {static_cast<float>(x) / SIZE, static_cast<float>(y) / SIZE, static_cast<float>(w) / SIZE,
              static_cast<float>(h) / SIZE};
  glyph.visible = true;
  return glyph;
}

// Shelf packing: glyphs left to right in rows as tall as the tallest glyph in them.
bool FontAtlas::Allocate(int width, int height, int& x, int& y) {
  // Rejects a glyph too big even for an empty atlas before any shelf state changes.
  if (width + 2 * GAP > SIZE || height + 2 * GAP > SIZE) return false;
  if (shelfX_ + width + GAP > SIZE) {
    // A shelf at row 1 whose tallest glyph is 20 puts the next shelf at row 22, with GAP at 1.
    shelfY_ += shelfHeight_ + GAP;
    shelfX_ = GAP;
    shelfHeight_ = 0;
  }
  if (shelfY_ + height + GAP > SIZE) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += width + GAP;
  shelfHeight_ = std::max(shelfHeight_, height);
  return true;
}

float FontAtlas::Kerning(const FontGlyph& left, const FontGlyph& right) const {
  if (left.index == 0 || right.index == 0) return 0.0f;
  return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), left.index, right.index)) * scale_;
}

bool FontAtlas::TakeDirtyRows(int& firstRow, int& rowCount) {
  if (dirtyEnd_ <= dirtyFirst_) return false;
  firstRow = dirtyFirst_;
  rowCount = dirtyEnd_ - dirtyFirst_;
  // An inverted range means nothing is dirty, and lets the next glyph's min and max set both ends.
  // Glyphs on rows 1 to 10 and 22 to 30 are reported as first row 1, count 30, including the rows
  // between.
  dirtyFirst_ = SIZE;
  dirtyEnd_ = 0;
  return true;
}

}  // namespace Engine
