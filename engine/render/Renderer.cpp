/*
 * Layers per-object property overrides over a material shared with other renderers. Setters check
 * the property's kind against the material and then write only to the override block, while
 * getters look there first and fall back to the material. A renderer without a material still
 * works, yielding zero or clear defaults.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Errors.h"

namespace Engine {

void Renderer::CheckKind(std::string_view property, MaterialPropertyKind kind) const {
  if (material == nullptr) return;
  // A name the material does not know has no kind and passes, so overrides may introduce new
  // names. Setters call this before storing, so a throw leaves the overrides unchanged.
  std::optional<MaterialPropertyKind> has = material->KindOf(property);
  if (has && *has != kind)
    throw ArgumentError("Material property '" + std::string(property) + "' of '" + material->name + "' is " +
                        (*has == MaterialPropertyKind::Color ? "a colour" : "a float") + ", not " +
                        (kind == MaterialPropertyKind::Color ? "a colour" : "a float") + ".");
}

void Renderer::SetFloat(std::string_view property, float value) {
  CheckKind(property, MaterialPropertyKind::Float);
  overrides_.SetFloat(property, value);
}

void Renderer::SetColor(std::string_view property, const Rgba& value) {
  CheckKind(property, MaterialPropertyKind::Color);
  overrides_.SetColor(property, value);
}

float Renderer::GetFloat(std::string_view property) const {
  if (overrides_.HasProperty(property)) return overrides_.GetFloat(property);
  return material != nullptr ? material->GetFloat(property) : 0.0f;
}

Rgba Renderer::GetColor(std::string_view property) const {
  if (overrides_.HasProperty(property)) return overrides_.GetColor(property);
  return material != nullptr ? material->GetColor(property) : Rgba::Clear();
}

bool Renderer::HasProperty(std::string_view property) const {
  return overrides_.HasProperty(property) || (material != nullptr && material->HasProperty(property));
}

MaterialValues Renderer::ResolvedValues() const {
  // Works on a copy, so applying overrides cannot alter the shared material.
  MaterialValues values = material != nullptr ? material->Values() : MaterialValues{};
  overrides_.ApplyTo(values);
  return values;
}

}  // namespace Engine
