/*
 * Routes each property name either to a built-in field or to the extras block, so a built-in value
 * lives in one place only. Setters throw when the name holds the other kind, while getters answer
 * with a zero value instead.
 */
#include "engine/render/Material.h"

#include "engine/core/Errors.h"

namespace Engine {

namespace {
// Incremented before use, so the first material gets 1. The counter is not atomic: materials must
// not be constructed on several threads at once.
uint32_t g_lastMaterialId = 0;

// Being noreturn lets the setters' switches end in this call without a return or break after it.
[[noreturn]] void WrongKind(std::string_view property, const char* is, const char* isNot) {
  throw ArgumentError("Material property '" + std::string(property) + "' is " + is + ", not " + isNot + ".");
}
}  // namespace

Material::Material(std::string name_) : name(std::move(name_)), id_(++g_lastMaterialId) {}

// Copying is deleted, so the fields are carried over by hand: a field added to Material must be
// added here too, or clones silently keep its default. The constructor call supplies the new id.
std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(name);
  copy->color = color;
  copy->emission = emission;
  copy->rimColor = rimColor;
  copy->rimRange = rimRange;
  copy->blendMode = blendMode;
  copy->unlit = unlit;
  copy->mainTexture = mainTexture;
  copy->extras_ = extras_;
  return copy;
}

void Material::SetFloat(std::string_view property, float value) {
  switch (MaterialProperty::Builtin(property)) {
    case BuiltinMaterialProperty::RimRange: rimRange = value; return;
    case BuiltinMaterialProperty::None: extras_.SetFloat(property, value); return;
    default: WrongKind(property, "a colour", "a float");
  }
}

float Material::GetFloat(std::string_view property) const {
  switch (MaterialProperty::Builtin(property)) {
    case BuiltinMaterialProperty::RimRange: return rimRange;
    case BuiltinMaterialProperty::None: return extras_.GetFloat(property);
    // A colour name read as a float gives 0, the same answer as an unknown name; use KindOf to
    // tell them apart.
    default: return 0.0f;
  }
}

void Material::SetColor(std::string_view property, const Rgba& value) {
  switch (MaterialProperty::Builtin(property)) {
    case BuiltinMaterialProperty::Color: color = value; return;
    case BuiltinMaterialProperty::Emission: emission = value; return;
    case BuiltinMaterialProperty::RimColor: rimColor = value; return;
    case BuiltinMaterialProperty::None: extras_.SetColor(property, value); return;
    case BuiltinMaterialProperty::RimRange: WrongKind(property, "a float", "a colour");
  }
}

Rgba Material::GetColor(std::string_view property) const {
  switch (MaterialProperty::Builtin(property)) {
    case BuiltinMaterialProperty::Color: return color;
    case BuiltinMaterialProperty::Emission: return emission;
    case BuiltinMaterialProperty::RimColor: return rimColor;
    case BuiltinMaterialProperty::None: return extras_.GetColor(property);
    case BuiltinMaterialProperty::RimRange: break;
  }
  return Rgba::Clear();
}

bool Material::HasProperty(std::string_view property) const {
  // True for built-in names even if they were never set, since their fields always exist.
  return MaterialProperty::Builtin(property) != BuiltinMaterialProperty::None || extras_.HasProperty(property);
}

std::optional<MaterialPropertyKind> Material::KindOf(std::string_view property) const {
  // Built-in names are settled first; the extras are searched only for other names.
  if (auto kind = MaterialProperty::BuiltinKind(property)) return kind;
  if (const auto* e = extras_.Find(property)) return e->kind;
  return std::nullopt;
}

}  // namespace Engine
