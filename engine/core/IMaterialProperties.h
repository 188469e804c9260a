#pragma once
// Per-object material values of a renderer ("_Color", "_RimRange", ...), addressed by property
// name. Renderers implement it; animation clips and tweens write through it.
#include <string_view>

#include "engine/math/Rgba.h"

namespace Engine {

class IMaterialProperties {
 public:
  virtual ~IMaterialProperties() = default;
  virtual void SetFloat(std::string_view property, float value) = 0;
  virtual float GetFloat(std::string_view property) const = 0;
  virtual void SetColor(std::string_view property, const Rgba& value) = 0;
  virtual Rgba GetColor(std::string_view property) const = 0;
  virtual bool HasProperty(std::string_view property) const = 0;
};

}  // namespace Engine
