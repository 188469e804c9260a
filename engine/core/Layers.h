#pragma once
// The names of the 32 physics layers. Content refers to layers by name; the game's layer
// fields hold numbers. The physics module fills the table from the layers content file.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/math/LayerSet.h"

namespace Engine {

class Layers {
 public:
  static constexpr int COUNT = 32;

  // The number of the layer with this name, or -1.
  static int NameToLayer(std::string_view name);
  // The name of a layer, empty for an unnamed or invalid number.
  static std::string LayerToName(int layer);
  static void SetName(int layer, std::string name);
  // The set of the named layers; unknown names are skipped.
  static LayerSet GetMask(std::initializer_list<std::string_view> names);
  // Back to one layer named "Default" (number 0).
  static void Reset();
};

}  // namespace Engine
