#pragma once
// UiBatcher: turns the UI system's draw items into one vertex list and the fewest draws that keep
// the items' order. Plain rectangles, sprites and text share one shader; a new draw starts only
// when an item needs another sprite texture or another font than the current draw already uses.
// Positions are the items' world positions: screen pixels for overlay canvases, the scene for
// world canvases. No GL here.
//
// Nothing is allocated once the screen's items have been seen: the batches' storage is kept, and
// each label's glyphs are laid out again only when its text, sizes, styles, box, alignment or font
// change (a colour change, a fade, only recolours them). A label not drawn for a whole frame
// forgets its layout.
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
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
  // After the frame's last Add: forgets the layouts of labels the frame did not draw.
  void EndFrame();

  const std::vector<UiGpuVertex>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  std::span<const UiBatch> Batches() const { return {batches_.data(), batchCount_}; }
  // Labels laid out since the batcher was made (a label whose layout was kept counts once).
  uint64_t Layouts() const { return layouts_; }

 private:
  UiBatch& BatchFor(const std::string* sprite, FontAtlas* font);
  void AddShape(const UiDrawItem& item);
  void AddText(const UiDrawItem& item);
  static Rect LayoutBox(const Text& text, const Rect& rect);

  // A label's layout and what it was made from, colours aside.
  struct TextShape {
    std::string text;
    int size;
    bool bold;
    bool italic;
  };
  struct LaidOutText {
    const FontAtlas* font = nullptr;
    Rect box;
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::vector<TextShape> runs;
    std::vector<GlyphQuad> glyphs;
    uint64_t frame = 0;  // the last frame it was drawn in
  };
  static bool SameShape(const LaidOutText& laid, const std::vector<TextRun>& runs);
  struct ObjectIdHash {
    size_t operator()(const ObjectId& id) const {
      // 64 bits of both where size_t has them (a 32-bit size_t, as on the web, keeps the low half).
      return static_cast<size_t>((static_cast<uint64_t>(id.generation) << 32) ^ id.index);
    }
  };

  FontLibrary& fonts_;
  std::vector<UiGpuVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UiBatch> batches_;  // the first batchCount_ are this frame's; the rest keep storage
  size_t batchCount_ = 0;
  UiMesh mesh_;  // scratch
  std::unordered_map<ObjectId, LaidOutText, ObjectIdHash> texts_;
  uint64_t frame_ = 1;
  uint64_t layouts_ = 0;
};

}  // namespace Engine
