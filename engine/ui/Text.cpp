/*
 * Registers the label's fields for content and builds its drawable runs on demand. The setters
 * only store values; Runs() compares the current text, colour, size and markup switch with those
 * of its last build and rebuilds on a difference, so nobody has to announce a change. The
 * reference it returns is to storage that the next rebuild overwrites.
 */
#include "engine/ui/Text.h"

#include "engine/core/Errors.h"

namespace Engine {

ENGINE_REFLECT_ENUM(TextAnchor, {TextAnchor::UpperLeft, "UpperLeft"}, {TextAnchor::UpperCenter, "UpperCenter"},
                    {TextAnchor::UpperRight, "UpperRight"}, {TextAnchor::MiddleLeft, "MiddleLeft"},
                    {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
                    {TextAnchor::LowerLeft, "LowerLeft"}, {TextAnchor::LowerCenter, "LowerCenter"},
                    {TextAnchor::LowerRight, "LowerRight"});

ENGINE_REFLECT_ENUM(HorizontalWrapMode, {HorizontalWrapMode::Wrap, "Wrap"}, {HorizontalWrapMode::Overflow, "Overflow"});

ENGINE_REFLECT(Text) {
  type.Base<UiVisual>();
  type.Field("text", &Text::text_);
  type.Field("font", &Text::font_, Engine::AssetPathAttribute());
  type.Field("fontSize", &Text::fontSize_, NumberRange::Between(1, 1000));
  type.Field("alignment", &Text::alignment_);
  type.Field("richText", &Text::richText_);
  type.Field("horizontalOverflow", &Text::horizontalOverflow_);
}

void Text::SetText(std::string text) { text_ = std::move(text); }

void Text::SetFontSize(int size) {
  // Throwing before the assignment keeps the old size; content loading passes its value through
  // here too.
  if (size <= 0) throw ArgumentOutOfRangeError("size", "A font size must be greater than 0.");
  fontSize_ = size;
}

void Text::SetSupportRichText(bool on) { richText_ = on; }

const std::vector<TextRun>& Text::Runs() const {
  TextStyle base{Color(), fontSize_, false, false};
  // Font, alignment and overflow are not compared, because a run carries none of them. The string
  // comparison comes last, so a changed colour skips it.
  if (runsValid_ && base == runsStyle_ && richText_ == runsRich_ && text_ == runsText_) return runs_;
  runsStyle_ = base;
  runsRich_ = richText_;
  runsText_.assign(text_);
  runsValid_ = true;
  if (richText_) {
    runs_ = RichText::Parse(text_, base);
  } else if (text_.empty()) {
    // No text gives no runs, as with Parse, which drops empty ones.
    runs_.clear();
  } else {
    // A plain label has one run: a new colour (a fade) or text goes into the storage it has.
    runs_.resize(1);
    runs_[0].text.assign(text_);
    runs_[0].style = base;
  }
  return runs_;
}

std::string Text::PlainText() const { return richText_ ? RichText::StripTags(text_) : text_; }

}  // namespace Engine
