/*
 * Each draw item becomes vertices and indices appended to two shared lists, and BatchFor picks the
 * batch its new indices count towards. Shapes pass through one scratch mesh, while text passes
 * through a layout cache keyed by the label's id and stamped with the frame counter. A batch knows
 * only where its indices begin and how many there are, so items must be added in drawing order.
 * Clear empties the lists but keeps the cache; EndFrame trims the cache but keeps the lists
 * readable.
 */
#include "engine/render/gl/UiBatcher.h"

#include "engine/render/gl/FontLibrary.h"
#include "engine/ui/UiVisual.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {
// Written into each vertex, which lets plain, sprite and text geometry sit in the same batch.
constexpr float MODE_PLAIN = 0.0f;
constexpr float MODE_SPRITE = 1.0f;
constexpr float MODE_TEXT = 2.0f;
}  // namespace

void UiBatcher::Clear() {
  vertices_.clear();
  indices_.clear();
  batchCount_ = 0;
}

void UiBatcher::EndFrame() {
  // AddText stamps entries with frame_, so the comparison has to come before the increment; after
  // it, every entry would look undrawn.
  std::erase_if(texts_, [this](const auto& entry) { return entry.second.frame != frame_; });
  ++frame_;
}

// A null sprite or font fits whatever the batch has. A plain shape, a sprite S and text in font A
// can share one batch; a sprite T after them opens another. Only the last batch is tried, because
// joining an earlier one would draw the item beneath those added since. Use the returned reference
// before the next call, which may move the storage.
UiBatch& UiBatcher::BatchFor(const std::string* sprite, FontAtlas* font) {
  if (batchCount_ > 0) {
    UiBatch& last = batches_[batchCount_ - 1];
    bool spriteFits = sprite == nullptr || last.sprite.empty() || last.sprite == *sprite;
    bool fontFits = font == nullptr || last.font == nullptr || last.font == font;
    if (spriteFits && fontFits) {
      if (sprite != nullptr) last.sprite = *sprite;
      if (font != nullptr) last.font = font;
      return last;
    }
  }
  // Clear resets only the count, so a reused slot still holds an old batch and each of its fields
  // must be set again here.
  if (batchCount_ == batches_.size()) batches_.emplace_back();
  UiBatch& batch = batches_[batchCount_++];
  batch.firstIndex = indices_.size();
  batch.indexCount = 0;
  if (sprite != nullptr)
    batch.sprite.assign(*sprite);  // into the storage the batch already has
  else
    batch.sprite.clear();
  batch.font = font;
  return batch;
}

void UiBatcher::Add(const UiDrawItem& item) {
  if (item.kind == UiDrawKind::Text) {
    if (item.text != nullptr) AddText(item);
  } else if (item.graphic != nullptr) {
    AddShape(item);
  }
}

void UiBatcher::AddShape(const UiDrawItem& item) {
  item.graphic->PopulateMesh(mesh_);
  // Leaving before BatchFor keeps an empty shape from opening a batch or claiming its sprite.
  if (mesh_.Empty()) return;
  const auto* image = Component::As<Image>(item.graphic);
  const std::string* sprite = image != nullptr && !image->Sprite().IsNone() ? &image->Sprite().path : nullptr;
  UiBatch& batch = BatchFor(sprite, nullptr);

  // Mesh indices count from 0, so they are shifted past the vertices already listed: after 8
  // vertices, index 2 becomes 10.
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  const Color8 color = Color8::From(item.color);
  const float mode = sprite != nullptr ? MODE_SPRITE : MODE_PLAIN;
  for (const UiVertex& v : mesh_.vertices)
    vertices_.push_back({item.localToWorld.TransformPoint({v.position.x, v.position.y, 0.0f}), v.uv, color, mode, 0.0f});
  for (uint32_t index : mesh_.indices) indices_.push_back(base + index);
  batch.indexCount += static_cast<int>(mesh_.indices.size());
}

// The box the layout places lines in. An overflowing label lays out in a box of no width (no
// line breaks) standing where its alignment anchors it: the left edge, the middle or the right.
Rect UiBatcher::LayoutBox(const Text& text, const Rect& rect) {
  if (text.HorizontalOverflow() == HorizontalWrapMode::Wrap) return rect;
  // For x 100 and width 200, left anchors give 100, right anchors 300, and the centred ones keep
  // this 200.
  float x = rect.x + rect.width * 0.5f;
  switch (text.Alignment()) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
      x = rect.x;
      break;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      x = rect.x + rect.width;
      break;
    default:
      break;
  }
  return {x, rect.y, 0.0f, rect.height};
}

void UiBatcher::AddText(const UiDrawItem& item) {
  const Text& text = *item.text;
  const UiRect* rt = text.GetUiRect();
  if (rt == nullptr) return;
  FontAtlas& font = fonts_.Get(text.Font());
  const std::vector<TextRun>& runs = text.Runs();
  const Rect box = LayoutBox(text, rt->Rect());
  // A label seen for the first time gets an entry with a null font, which differs from the real
  // atlas and so forces a layout.
  LaidOutText& laid = texts_[text.Id()];
  if (laid.font != &font || !(laid.box == box) || laid.alignment != text.Alignment() || !SameShape(laid, runs)) {
    laid.font = &font;
    laid.box = box;
    laid.alignment = text.Alignment();
    laid.runs.resize(runs.size());
    for (size_t r = 0; r < runs.size(); ++r) {
      TextShape& shape = laid.runs[r];
      shape.text.assign(runs[r].text);
      shape.size = runs[r].style.size;
      shape.bold = runs[r].style.bold;
      shape.italic = runs[r].style.italic;
    }
    // Layout appends, so the old glyphs must go first.
    laid.glyphs.clear();
    TextLayout::Layout(font, runs, box, text.Alignment(), laid.glyphs);
    ++layouts_;
  }
  // Stamped before the empty check, so a label without glyphs keeps its entry too.
  laid.frame = frame_;
  const std::vector<GlyphQuad>& glyphs = laid.glyphs;
  if (glyphs.empty()) return;
  UiBatch& batch = BatchFor(nullptr, &font);

  // The runs carry the label's own colours; the UI groups' fade comes on top.
  float base = text.Color().a;
  // The group's fade is recovered by dividing out the label's own alpha: item alpha 0.4 over label
  // alpha 0.8 gives 0.5, which then scales each run's alpha. A label alpha of 0 cannot be divided
  // by, so the runs keep theirs.
  float fade = base > 0.0f ? item.color.a / base : 1.0f;
  for (const GlyphQuad& g : glyphs) {
    // The colour is the run's as it is now: a layout kept from an earlier frame has the old one.
    Rgba c = runs[static_cast<size_t>(g.run)].style.color;
    c.a *= fade;
    Color8 color = Color8::From(c);
    // A slant of 0.2 on a glyph 30 high moves its two upper corners 6 to the right.
    float lean = g.slant * g.rect.height;
    const Rect& r = g.rect;
    const Rect& uv = g.uv;
    uint32_t i = static_cast<uint32_t>(vertices_.size());
    auto add = [&](float x, float y, float u, float v) {
      vertices_.push_back({item.localToWorld.TransformPoint({x, y, 0.0f}), {u, v}, color, MODE_TEXT, g.boldness});
    };
    add(r.x, r.y, uv.x, uv.y);
    add(r.x + r.width, r.y, uv.x + uv.width, uv.y);
    add(r.x + r.width + lean, r.y + r.height, uv.x + uv.width, uv.y + uv.height);
    add(r.x + lean, r.y + r.height, uv.x, uv.y + uv.height);
    // The corners go round from lower left, so the two triangles share the diagonal from i to i +
    // 2.
    indices_.insert(indices_.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
  }
  batch.indexCount += static_cast<int>(glyphs.size() * 6);
}

bool UiBatcher::SameShape(const LaidOutText& laid, const std::vector<TextRun>& runs) {
  // Equal counts keep laid.runs[r] in range below, and let AddText index the current runs by the
  // run number of a kept glyph.
  if (laid.runs.size() != runs.size()) return false;
  for (size_t r = 0; r < runs.size(); ++r) {
    const TextShape& shape = laid.runs[r];
    const TextStyle& style = runs[r].style;
    if (shape.size != style.size || shape.bold != style.bold || shape.italic != style.italic || shape.text != runs[r].text)
      return false;
  }
  return true;
}

}  // namespace Engine
