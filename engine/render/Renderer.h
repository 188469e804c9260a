#pragma once
// Renderer: the base of components that draw with a material (meshes, trails). It shares one
// Material with every other renderer that points at it, and keeps per-object overrides of the
// material's properties: SetColor("_Color", red) on one enemy tints that enemy only.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/IMaterialProperties.h"
#include "engine/math/Box3.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialOverrides.h"

namespace Engine {

class Renderer : public Component, public IMaterialProperties {
 public:
  // The overrides have room for the few a renderer holds from the start: the first colour a
  // fade or an animation sets, in whatever frame, allocates nothing.
  Renderer() { overrides_.Reserve(MaterialOverrides::RESERVED_ENTRIES); }
  std::shared_ptr<Material> material;
  bool visible = true;  // drawn at all (the component stays registered either way)
  bool castShadows = true;
  bool receiveShadows = true;

  // --- per-object material properties ---
  // Overrides apply to this renderer only and never touch the shared material. Setting a name
  // under the kind the material has it in another kind throws ArgumentError.
  void SetFloat(std::string_view property, float value) override;
  void SetColor(std::string_view property, const Rgba& value) override;
  // The override when there is one, else the shared material's value, else 0 / transparent black.
  float GetFloat(std::string_view property) const override;
  Rgba GetColor(std::string_view property) const override;
  bool HasProperty(std::string_view property) const override;

  const MaterialOverrides& PropertyOverrides() const { return overrides_; }
  bool HasPropertyOverrides() const { return !overrides_.Empty(); }
  void ClearPropertyOverrides() { overrides_.Clear(); }
  // Copy the overrides out, edit, and hand them back (replacing all of them).
  void GetPropertyBlock(MaterialOverrides& block) const { block = overrides_; }
  void SetPropertyBlock(const MaterialOverrides& block) { overrides_ = block; }

  // The built-in values to draw this object with: the material's, then the overrides.
  MaterialValues ResolvedValues() const;

  // World-space box around what is drawn, for culling.
  virtual Box3 WorldBounds() const = 0;

 private:
  void CheckKind(std::string_view property, MaterialPropertyKind kind) const;

  MaterialOverrides overrides_;
};

}  // namespace Engine
