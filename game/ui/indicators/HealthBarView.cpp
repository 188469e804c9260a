/*
 * Writes health to a label and a fill image and stores neither number, so every change needs
 * another SetValue call.
 */
#include "game/ui/indicators/HealthBarView.h"

#include "game/utils/DoubleExtensions.h"

namespace Corvane::UI {

ENGINE_REFLECT(HealthBarView) {
  type.Field("text", &HealthBarView::text_);
  type.Field("maskingImage", &HealthBarView::maskingImage_);
}

void HealthBarView::SetValue(float currentValue, float maxValue) {
  text_->SetText(Utils::DoubleExtensions::ToStringShort(static_cast<double>(currentValue)));
  // 30 of 120 fills 0.25.
  maskingImage_->SetFillAmount(currentValue / maxValue);
}

}  // namespace Corvane::UI
