#pragma once
// Text: a label. It holds the string, the font (an asset path; empty for the default font), the
// size, the alignment in its rectangle and whether it reads rich-text markup; it lists the
// coloured runs the renderer lays out as glyphs. Text has no triangles of its own
// (PopulateMesh leaves the mesh empty): the glyph layout needs the font, which is the
// renderer's.
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/ui/UiVisual.h"
#include "engine/ui/RichText.h"

namespace Engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
// What a line longer than the rectangle's width does: break onto the next line, or run past the
// rectangle's sides (placed by the alignment), as small world-space labels want.
enum class HorizontalWrapMode { Wrap, Overflow };

class Text final : public UiVisual {
 public:
  ENGINE_REFLECTED(Text);
  ENGINE_COMPONENT_KIND(Text, ComponentKind::Text);
  Text() { MarkKind(KIND); }

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  int FontSize() const { return fontSize_; }
  // ArgumentOutOfRangeError unless > 0.
  void SetFontSize(int size);
  const std::string& Font() const { return font_; }
  void SetFont(std::string font) { font_ = std::move(font); }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
  bool SupportRichText() const { return richText_; }
  void SetSupportRichText(bool on);
  HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode) { horizontalOverflow_ = mode; }

  // The runs to draw: with rich text, as RichText::Parse gives them over this label's colour
  // and size; without, the whole string in one run. The colours are before canvas-group alpha.
  const std::vector<TextRun>& Runs() const;
  // The characters shown, without markup.
  std::string PlainText() const;

  void PopulateMesh(UiMesh& mesh) const override { mesh.Clear(); }
  void OnCheckContent() override { SetFontSize(fontSize_); }

 private:
  std::string text_;
  std::string font_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool richText_ = true;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;

  // The runs and what they were made from: the colour changes behind the label's back (it is
  // the graphic's; tweens set it every frame) and content writes the fields directly.
  mutable std::vector<TextRun> runs_;
  mutable bool runsValid_ = false;
  mutable std::string runsText_;
  mutable bool runsRich_ = true;
  mutable TextStyle runsStyle_;
};

}  // namespace Engine
