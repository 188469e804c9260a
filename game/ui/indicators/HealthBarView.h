#pragma once
// HealthBarView: the bar drawn over an entity — its health in short form and a filled image.
// The entity's HealthComponent drives it.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Corvane::UI {

class HealthBarView : public Engine::Component {
  ENGINE_REFLECTED(HealthBarView);

 public:
  // The label shows currentValue in short form; the image fills currentValue / maxValue (the
  // image keeps the fraction within 0..1).
  void SetValue(float currentValue, float maxValue);

  void SetText(Engine::Text* text) { text_ = text; }
  void SetMaskingImage(Engine::Image* image) { maskingImage_ = image; }

 private:
  Engine::Ref<Engine::Text> text_;
  Engine::Ref<Engine::Image> maskingImage_;
};

}  // namespace Corvane::UI
