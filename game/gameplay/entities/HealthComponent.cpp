#include "game/gameplay/entities/HealthComponent.h"

#include "engine/core/Errors.h"

namespace Corvane::Gameplay::Entities {

HealthComponent::HealthComponent(float initialValue, UI::HealthBarView* hpView)
    : value_(initialValue), isAlive_(false), initialValue_(initialValue), hpView_(hpView) {
  if (!hpView_) throw Engine::NullReferenceError("A HealthComponent needs a health bar view");
  hpView_->SetValue(initialValue, initialValue);
  isAlive_ = true;
}

void HealthComponent::SetValue(float v) {
  if (!isAlive_) return;
  value_ = v;
  // The bar may have gone with its canvas while the entity lives on (a level being torn down).
  if (UI::HealthBarView* view = hpView_.Get()) view->SetValue(v, initialValue_);
  if (!(v > 0.0f)) {
    isAlive_ = false;
    Died.Raise();
    if (deathHandler_ != nullptr) deathHandler_(deathContext_);
  }
}

}  // namespace Corvane::Gameplay::Entities
