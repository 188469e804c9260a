/*
 * Fills a labelled bar from a current and a maximum value, writing the label and the fill from the
 * same pair in one call.
 */
#include "game/ui/screens/ProgressBarView.h"

#include "engine/core/Format.h"

namespace Corvane::UI::Components {

ENGINE_REFLECT(ProgressBarView) {
  type.Field("text", &ProgressBarView::text_);
  type.Field("maskingImage", &ProgressBarView::maskingImage_);
  type.Field("stringFormat", &ProgressBarView::stringFormat_);
  type.Field("maxValue", &ProgressBarView::maxValue_, Engine::NumberRange::Positive());
}

void ProgressBarView::Setup(float currentValue, int maxValue) {
  maxValue_ = maxValue;
  text_->SetText(Engine::Format(stringFormat_, currentValue, maxValue));
  // 45 out of 60 fills 0.75 of the image.
  maskingImage_->SetFillAmount(currentValue / static_cast<float>(maxValue));
}

}  // namespace Corvane::UI::Components
