#pragma once
// IActiveGameZone: what enemies and shots may ask of the play area. The level run registers the
// live ActiveGameZone under this interface in the service registry while a level exists.
#include "engine/math/Vec3.h"

namespace Corvane::Gameplay {

class IActiveGameZone {
 public:
  virtual ~IActiveGameZone() = default;

  // 1 at the play area's own z, falling by 1 over the authored depth of its outer border: more
  // than 1 behind the play area, below 0 beyond its far side. Waiting enemies pace themselves
  // with it.
  virtual float GetPercentOnGameZoneByZ(const Engine::Vec3& position) const = 0;
  // The point of the outer border, as it stands now, nearest to `point` (the point itself when
  // inside). Spawned enemies are kept inside the fight with it.
  virtual Engine::Vec3 GetClosestPointInside(const Engine::Vec3& point) const = 0;
  // A point drawn uniformly over the inner border's x and z ranges (ends included), at y 0:
  // where a ballistic strike aims when it has no better target.
  virtual Engine::Vec3 GetRandomPointInsideCharacterBorder() const = 0;
  // The world y of the play area; enemies spawn at this height.
  virtual float GetYPosition() const = 0;
};

}  // namespace Corvane::Gameplay
