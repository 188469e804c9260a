#pragma once
// HealthComponent: the health of one entity and the bar that shows it. Death is one-way: once
// health has dropped to 0 or below, Died has been raised and every later change is ignored.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/indicators/HealthBarView.h"

namespace Corvane::Gameplay::Entities {

class HealthComponent {
 public:
  // Shows the bar full. Throws Engine::NullReferenceError without a bar.
  HealthComponent(float initialValue, UI::HealthBarView* hpView);
  HealthComponent(const HealthComponent&) = delete;
  HealthComponent& operator=(const HealthComponent&) = delete;

  float Value() const { return value_; }
  // Not clamped; the bar follows. The first value not above 0 kills: IsAlive turns false, then
  // Died is raised. Ignored once dead.
  void SetValue(float v);
  bool IsAlive() const { return isAlive_; }
  // Health at construction, the maximum the bar shows.
  float InitialValue() const { return initialValue_; }

  // The owner's own death hook, called when health runs out, after Died (as the entity's own
  // subscription, made at its first frame after its subclass's, used to run). A plain function
  // and its argument: setting it costs no subscription (an enemy switched on mid-level starts
  // without allocating).
  using DeathHandler = void (*)(void* context);
  void SetDeathHandler(DeathHandler handler, void* context) {
    deathHandler_ = handler;
    deathContext_ = context;
  }

  Engine::Event<> Died;

 private:
  float value_;
  bool isAlive_;
  const float initialValue_;
  Engine::Ref<UI::HealthBarView> hpView_;
  DeathHandler deathHandler_ = nullptr;
  void* deathContext_ = nullptr;
};

}  // namespace Corvane::Gameplay::Entities
