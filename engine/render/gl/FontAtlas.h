#pragma once
// FontAtlas: the glyphs of one font as signed distance fields in a single-channel texture,
// added on first use. A distance field keeps outlines sharp at any size from one rendering at
// BASE_SIZE, and lets the shader thicken a glyph for bold text.
//
// The atlas is SIZE x SIZE bytes with row 0 at the bottom (texture v = 0), the way GL uploads
// it; 128 is a glyph's outline, larger values are inside. When the atlas is full, new glyphs
// show as '?' and one warning is logged.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ui/Rect.h"

struct stbtt_fontinfo;

namespace Engine {

// Metrics of one glyph in pixels at FontAtlas::BASE_SIZE; y grows upwards from the baseline.
struct FontGlyph {
  float advance = 0.0f;  // how far the pen moves
  float left = 0.0f;     // bitmap's left edge from the pen
  float top = 0.0f;      // bitmap's top edge above the baseline
  float width = 0.0f;    // bitmap size, padding included
  float height = 0.0f;
  Rect uv;               // where the bitmap is in the atlas, normalised
  bool visible = false;  // has a bitmap (a space has none)
  int index = 0;         // the font's glyph index, for kerning
};

class FontAtlas {
 public:
  static constexpr float BASE_SIZE = 32.0f;  // em size, in pixels, glyphs are rendered at
  static constexpr int PADDING = 4;          // how far the distance field reaches around a glyph
  static constexpr int SIZE = 1024;
  // How much the normalised distance (0..1) changes per pixel at BASE_SIZE.
  static constexpr float DISTANCE_PER_PIXEL = 128.0f / PADDING / 255.0f;

  // InvalidOperationError when the file is missing or is not a font stb_truetype reads.
  explicit FontAtlas(const std::filesystem::path& file);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // The glyph of a code point, rendered into the atlas the first time it is asked for. A code
  // point the font lacks answers the glyph of '?'.
  const FontGlyph& Glyph(char32_t codepoint);
  // The extra advance between two glyphs (usually negative), in pixels at BASE_SIZE.
  float Kerning(const FontGlyph& left, const FontGlyph& right) const;

  // Vertical metrics in pixels at BASE_SIZE: ascent above the baseline, descent below it
  // (negative), and the baseline-to-baseline distance.
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }
  float LineHeight() const { return ascent_ - descent_ + lineGap_; }

  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // The rows written since the last call, for a partial upload; false when nothing changed.
  bool TakeDirtyRows(int& firstRow, int& rowCount);
  int GlyphCount() const { return static_cast<int>(glyphs_.size()); }
  const std::filesystem::path& File() const { return file_; }

 private:
  FontGlyph Render(int glyphIndex);
  bool Allocate(int width, int height, int& x, int& y);

  std::filesystem::path file_;
  std::vector<unsigned char> data_;  // the font file; stb_truetype reads it in place
  std::unique_ptr<stbtt_fontinfo> info_;
  float scale_ = 1.0f;
  float ascent_ = 0.0f;
  float descent_ = 0.0f;
  float lineGap_ = 0.0f;

  std::unordered_map<char32_t, FontGlyph> glyphs_;
  std::vector<uint8_t> pixels_;
  int shelfX_ = 1;
  int shelfY_ = 1;
  int shelfHeight_ = 0;
  int dirtyFirst_ = SIZE;
  int dirtyEnd_ = 0;
  bool warnedFull_ = false;
};

}  // namespace Engine
