#include "game/ui/indicators/HealthBarView.h"

#include <algorithm>
#include <cmath>

#include "game/utils/DoubleExtensions.h"

namespace Corvane::UI {

ENGINE_REFLECT(HealthBarView) {
  type.Field("text", &HealthBarView::text_);
  type.Field("maskingImage", &HealthBarView::maskingImage_);
}

void HealthBarView::SetValue(float currentValue, float maxValue) {
  // Whole numbers, rounded up: a bar that still has some health never reads 0 (the thousandth
  // keeps float noise such as 30.00001 from showing as 31).
  const double whole = std::max(0.0, std::ceil(static_cast<double>(currentValue) - 0.001));
  text_->SetText(Utils::DoubleExtensions::ToStringShort(whole));
  maskingImage_->SetFillAmount(currentValue / maxValue);
}

}  // namespace Corvane::UI
