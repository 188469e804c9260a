#pragma once
// Material: how a surface is shaded, shared by every renderer that points at it. Changing a
// shared material changes all of them; a renderer's SetFloat/SetColor overrides one object only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/IMaterialProperties.h"
#include "engine/render/MaterialOverrides.h"

namespace Engine {

enum class BlendMode {
  Opaque,       // depth-written, no blending
  Transparent,  // alpha-blended by the colour's alpha, drawn after opaque objects, back to front
  Additive,     // added onto what is behind (glows, sparks)
};

class Material final : public IMaterialProperties {
 public:
  explicit Material(std::string name = {});
  Material(const Material&) = delete;
  Material& operator=(const Material&) = delete;

  std::string name;
  Rgba color = Rgba::White();
  Rgba emission = Rgba::Black();
  Rgba rimColor = Rgba::White();
  float rimRange = 0.0f;  // rim light power ("_RimRange"); 0 = no rim
  BlendMode blendMode = BlendMode::Opaque;
  bool unlit = false;     // colour + emission only, no lighting and no fog
  std::string mainTexture;  // image asset path; empty = plain colour

  // A copy with its own id, for a per-object material that may diverge from the original.
  std::shared_ptr<Material> Clone() const;

  MaterialValues Values() const { return {color, emission, rimColor, rimRange}; }
  bool IsTransparent() const { return blendMode != BlendMode::Opaque; }
  // Unique for the life of the process, never 0 (instancing keys).
  uint32_t Id() const { return id_; }

  // The built-in properties map onto the fields above; any other name is kept as an extra value
  // for shaders that know it. Getting an unknown name answers 0 / transparent black.
  void SetFloat(std::string_view property, float value) override;
  float GetFloat(std::string_view property) const override;
  void SetColor(std::string_view property, const Rgba& value) override;
  Rgba GetColor(std::string_view property) const override;
  bool HasProperty(std::string_view property) const override;
  // The kind of a property this material has; empty when it has none of that name.
  std::optional<MaterialPropertyKind> KindOf(std::string_view property) const;

  const MaterialOverrides& ExtraProperties() const { return extras_; }

 private:
  MaterialOverrides extras_;
  uint32_t id_;
};

}  // namespace Engine
