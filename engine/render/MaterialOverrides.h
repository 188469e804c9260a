#pragma once
// A small set of named material values ("_Color", "_RimRange", ...). A renderer keeps one as its
// per-object overrides of the shared material; a material keeps one for the properties beyond
// the built-in ones. A name holds either a float or a colour, never both.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/IMaterialProperties.h"
#include "engine/math/Rgba.h"

namespace Engine {

enum class MaterialPropertyKind { Float, Color };

// The properties every material has, under these names:
//   "_Color"     base colour (RGBA; alpha is the opacity of a transparent material)
//   "_Emission"  emitted colour, added to the lit colour ("_EmissionColor" is the same property)
//   "_RimColor"  colour of the rim light at grazing view angles
//   "_RimRange"  strength of the rim light; 0 switches it off (the enemy hit flash animates it)
enum class BuiltinMaterialProperty { None, Color, Emission, RimColor, RimRange };

// The built-in values a draw needs, after per-object overrides.
struct MaterialValues {
  Rgba color = Rgba::White();
  Rgba emission = Rgba::Black();
  Rgba rimColor = Rgba::White();
  float rimRange = 0.0f;
  constexpr bool operator==(const MaterialValues&) const = default;
};

namespace MaterialProperty {
inline constexpr std::string_view COLOR = "_Color";
inline constexpr std::string_view EMISSION = "_Emission";
inline constexpr std::string_view EMISSION_COLOR = "_EmissionColor";
inline constexpr std::string_view RIM_COLOR = "_RimColor";
inline constexpr std::string_view RIM_RANGE = "_RimRange";

BuiltinMaterialProperty Builtin(std::string_view name);
// The kind of a built-in property; empty for any other name.
std::optional<MaterialPropertyKind> BuiltinKind(std::string_view name);
}  // namespace MaterialProperty

class MaterialOverrides : public IMaterialProperties {
 public:
  struct Entry {
    std::string name;
    BuiltinMaterialProperty builtin = BuiltinMaterialProperty::None;
    MaterialPropertyKind kind = MaterialPropertyKind::Float;
    float value = 0.0f;
    Rgba color;
  };

  // Setting a name under the other kind (a float for "_Color") throws ArgumentError.
  void SetFloat(std::string_view property, float value) override;
  void SetColor(std::string_view property, const Rgba& value) override;
  // 0 and transparent black for names not in the block.
  float GetFloat(std::string_view property) const override;
  Rgba GetColor(std::string_view property) const override;
  bool HasProperty(std::string_view property) const override;

  const Entry* Find(std::string_view property) const;
  bool Remove(std::string_view property);
  static constexpr size_t RESERVED_ENTRIES = 4;
  void Clear() { entries_.clear(); }
  // Room for `count` entries, so setting that many allocates nothing more.
  void Reserve(size_t count) { entries_.reserve(count); }
  bool Empty() const { return entries_.empty(); }
  const std::vector<Entry>& Entries() const { return entries_; }

  // Writes the built-in values held here over `values`.
  void ApplyTo(MaterialValues& values) const;

 private:
  int IndexOf(std::string_view property) const;
  Entry& Slot(std::string_view property, MaterialPropertyKind kind);

  std::vector<Entry> entries_;
};

}  // namespace Engine
