#pragma once
// LayerAttribute: marks an int field as a physics layer number. Content may then write the
// layer's name ("Enemy") instead of its number, and the developer panel shows it as a layer.
//
//   type.Field("bulletLayer", &Shooter::bulletLayer, Corvane::Utils::Attributes::LayerAttribute{});
#include "engine/assets/LayerNumberAttribute.h"

namespace Corvane::Utils::Attributes {

class LayerAttribute : public Engine::LayerNumberAttribute {};

}  // namespace Corvane::Utils::Attributes
