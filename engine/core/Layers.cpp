/*
 * Keeps the table that maps the layer numbers 0 to 31 to names, shared by every caller in the
 * process. An empty string marks an unnamed layer.
 */
#include "engine/core/Layers.h"

#include "engine/core/Errors.h"

namespace Engine {

namespace {
std::array<std::string, Layers::COUNT>& Names() {
  static std::array<std::string, Layers::COUNT> names{"Default"};
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  const auto& names = Names();
  // Names are not checked for duplicates when set; the lowest number wins.
  for (int i = 0; i < COUNT; ++i)
    if (names[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= COUNT) return {};
  return Names()[layer];
}

void Layers::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= COUNT) throw ArgumentOutOfRangeError("layer", "A layer must be in 0..31.");
  Names()[layer] = std::move(name);
}

LayerSet Layers::GetMask(std::initializer_list<std::string_view> names) {
  LayerSet set;
  for (auto n : names) {
    int layer = NameToLayer(n);
    if (layer >= 0) set = set.With(layer);
  }
  return set;
}

void Layers::Reset() {
  auto& names = Names();
  names.fill({});
  names[0] = "Default";
}

}  // namespace Engine
