/*
 * Keeps a short list of named float or colour values and writes the built-in ones over a draw's
 * material values. Setters go through one slot lookup that folds aliases, checks the kind and adds
 * an entry if needed; getters search the same list and fall back to defaults. Because each entry
 * records which built-in it stands for when it is added, applying the list needs no string
 * comparisons.
 */
#include "engine/render/MaterialOverrides.h"

#include <algorithm>

#include "engine/core/Errors.h"

namespace Engine {

namespace {

const char* KindName(MaterialPropertyKind kind) { return kind == MaterialPropertyKind::Color ? "a colour" : "a float"; }

// Aliases fold onto one stored name, so "_EmissionColor" and "_Emission" are the same value.
std::string_view StoredName(std::string_view name) {
  return name == MaterialProperty::EMISSION_COLOR ? MaterialProperty::EMISSION : name;
}

}  // namespace

BuiltinMaterialProperty MaterialProperty::Builtin(std::string_view name) {
  if (name == COLOR) return BuiltinMaterialProperty::Color;
  if (name == EMISSION || name == EMISSION_COLOR) return BuiltinMaterialProperty::Emission;
  if (name == RIM_COLOR) return BuiltinMaterialProperty::RimColor;
  if (name == RIM_RANGE) return BuiltinMaterialProperty::RimRange;
  return BuiltinMaterialProperty::None;
}

std::optional<MaterialPropertyKind> MaterialProperty::BuiltinKind(std::string_view name) {
  // RimRange is the only float, so a new float built-in needs its own case here or it would be
  // taken for a colour.
  switch (Builtin(name)) {
    case BuiltinMaterialProperty::None: return std::nullopt;
    case BuiltinMaterialProperty::RimRange: return MaterialPropertyKind::Float;
    default: return MaterialPropertyKind::Color;
  }
}

int MaterialOverrides::IndexOf(std::string_view property) const {
  std::string_view name = StoredName(property);
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return static_cast<int>(i);
  return -1;
}

const MaterialOverrides::Entry* MaterialOverrides::Find(std::string_view property) const {
  int index = IndexOf(property);
  return index < 0 ? nullptr : &entries_[static_cast<size_t>(index)];
}

// Finds or adds the entry for a name. The kind is checked before anything is added, so a throw
// leaves the list unchanged. The reference lasts only until the list next grows or loses entries,
// so the setters write through it at once.
MaterialOverrides::Entry& MaterialOverrides::Slot(std::string_view property, MaterialPropertyKind kind) {
  std::optional<MaterialPropertyKind> builtinKind = MaterialProperty::BuiltinKind(property);
  int index = IndexOf(property);
  std::optional<MaterialPropertyKind> required = builtinKind;
  // A custom name keeps the kind it was first set with: after SetFloat("_Glow", 1),
  // SetColor("_Glow", ...) throws until the entry is removed or the list cleared.
  if (!required && index >= 0) required = entries_[static_cast<size_t>(index)].kind;
  if (required && *required != kind)
    throw ArgumentError("Material property '" + std::string(property) + "' is " + KindName(*required) + ", not " +
                        KindName(kind) + ".");
  if (index >= 0) return entries_[static_cast<size_t>(index)];
  // Room for the few properties a renderer's overrides hold (colour, emission, rim) at once,
  // rather than growing entry by entry.
  if (entries_.capacity() == 0) entries_.reserve(RESERVED_ENTRIES);
  Entry& e = entries_.emplace_back();
  e.name = std::string(StoredName(property));
  e.builtin = MaterialProperty::Builtin(property);
  e.kind = kind;
  return e;
}

void MaterialOverrides::SetFloat(std::string_view property, float value) {
  Slot(property, MaterialPropertyKind::Float).value = value;
}

void MaterialOverrides::SetColor(std::string_view property, const Rgba& value) {
  Slot(property, MaterialPropertyKind::Color).color = value;
}

float MaterialOverrides::GetFloat(std::string_view property) const {
  const Entry* e = Find(property);
  // Reading a colour entry as a float gives 0 rather than throwing, unlike setting it.
  return e != nullptr && e->kind == MaterialPropertyKind::Float ? e->value : 0.0f;
}

Rgba MaterialOverrides::GetColor(std::string_view property) const {
  const Entry* e = Find(property);
  return e != nullptr && e->kind == MaterialPropertyKind::Color ? e->color : Rgba::Clear();
}

bool MaterialOverrides::HasProperty(std::string_view property) const { return Find(property) != nullptr; }

bool MaterialOverrides::Remove(std::string_view property) {
  std::string_view name = StoredName(property);
  return std::erase_if(entries_, [name](const Entry& e) { return e.name == name; }) > 0;
}

void MaterialOverrides::ApplyTo(MaterialValues& values) const {
  // Built-ins with no entry leave the caller's value as it was. Slot has already enforced each
  // built-in's kind, so the matching field can be read unchecked.
  for (const Entry& e : entries_) {
    switch (e.builtin) {
      case BuiltinMaterialProperty::Color: values.color = e.color; break;
      case BuiltinMaterialProperty::Emission: values.emission = e.color; break;
      case BuiltinMaterialProperty::RimColor: values.rimColor = e.color; break;
      case BuiltinMaterialProperty::RimRange: values.rimRange = e.value; break;
      case BuiltinMaterialProperty::None: break;
    }
  }
}

}  // namespace Engine
