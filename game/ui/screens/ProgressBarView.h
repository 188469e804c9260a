#pragma once
// ProgressBarView: a bar with a label — the final screen's weapon progress. The label is an
// authored composite format applied to (current value as a float, maximum as an int), e.g.
// "{0:F0}%" or "{0:F0}/{1}"; the bar is an image drawn with a fill fraction of current / maximum.
// The image keeps the fraction within 0..1, so progress past the maximum shows a full bar while
// the label still prints the real value.
#include <string>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Corvane::UI::Components {

class ProgressBarView : public Engine::Component {
  ENGINE_REFLECTED(ProgressBarView);

 public:
  // Shows `currentValue` out of `maxValue`. A maximum of 0 fills the bar by the sign of the
  // value (the division gives an infinity, or NaN for 0 / 0, which the image shows as empty).
  // Engine::NullReferenceError when the label or the bar image is not set.
  void Setup(float currentValue, int maxValue);

  int MaxValue() const { return maxValue_; }
  const std::string& StringFormat() const { return stringFormat_; }
  void SetStringFormat(std::string format) { stringFormat_ = std::move(format); }
  Engine::Text* GetText() const { return text_.Get(); }
  void SetText(Engine::Text* text) { text_ = text; }
  Engine::Image* MaskingImage() const { return maskingImage_.Get(); }
  void SetMaskingImage(Engine::Image* image) { maskingImage_ = image; }

 private:
  Engine::Ref<Engine::Text> text_;
  Engine::Ref<Engine::Image> maskingImage_;
  std::string stringFormat_ = "{0:F0}%";
  int maxValue_ = 100;
};

}  // namespace Corvane::UI::Components
