#pragma once
// IDamager: anything that deals damage in one hit — enemies that touch the character, bullets,
// delayed strikes and detonations. The entity that is hit decides what the hit does.
namespace Corvane::Gameplay::Entities {

class IDamager {
 public:
  virtual ~IDamager() = default;
  // Health points one hit takes away.
  virtual float GetDamageValue() const = 0;
};

}  // namespace Corvane::Gameplay::Entities
