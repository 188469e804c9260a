#pragma once
// UiBatcher: turns the UI system's draw items into one vertex list and the fewest draws that keep
// the items' order. Plain rectangles, sprites and text share one shader; a new draw starts only
// when an item needs another sprite texture or another font than the current draw already uses.
// Positions are the items' world positions: screen pixels for overlay canvases, the scene for
// world canvases. No GL here.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/gl/RenderVertices.h"
#include "engine/render/gl/TextLayout.h"
#include "engine/ui/UiDrawItem.h"
#include "engine/ui/UiMesh.h"

namespace Engine {

class FontAtlas;
class FontLibrary;

struct UiBatch {
  size_t firstIndex = 0;
  int indexCount = 0;
  std::string sprite;         // the sprite texture its images use; empty: none
  FontAtlas* font = nullptr;  // the atlas its text uses; none: no text
};

class UiBatcher {
 public:
  explicit UiBatcher(FontLibrary& fonts) : fonts_(fonts) {}

  void Clear();
  void Add(const UiDrawItem& item);

  const std::vector<UiGpuVertex>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  const std::vector<UiBatch>& Batches() const { return batches_; }

 private:
  UiBatch& BatchFor(const std::string* sprite, FontAtlas* font);
  void AddShape(const UiDrawItem& item);
  void AddText(const UiDrawItem& item);
  static Rect LayoutBox(const Text& text, const Rect& rect);

  FontLibrary& fonts_;
  std::vector<UiGpuVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UiBatch> batches_;
  UiMesh mesh_;                  // scratch
  std::vector<GlyphQuad> glyphs_;  // scratch
};

}  // namespace Engine
