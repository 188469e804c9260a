#pragma once
// IAttackAnimation: what an enemy shooter needs from its entity — a way to play the attack
// animation when a shot or a burst starts. The enemy implements it by forwarding to its
// animator driver (which may be absent; then nothing plays).
namespace Corvane::Gameplay::Components {

class IAttackAnimation {
 public:
  virtual ~IAttackAnimation() = default;
  virtual void PlayAttack() = 0;
};

}  // namespace Corvane::Gameplay::Components
