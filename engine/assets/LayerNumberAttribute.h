#pragma once
// An int field carrying this attribute (or a subclass of it) holds a physics layer number:
// content may write the layer's name ("Enemy") or its number (0..31).
#include "engine/assets/PropertyAttribute.h"

namespace Engine {

class LayerNumberAttribute : public PropertyAttribute {};

}  // namespace Engine
