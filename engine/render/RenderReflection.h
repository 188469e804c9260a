#pragma once
// How content names the render module: Camera, DirectionalLight, MeshView, Trail and
// ParticleEmitter (with every settings block), Material as a config record loadable by path, and
// the value types they are made of. Enums go by name ("Additive", "Billboard").
//
//   {"type": "MeshView", "fields": {"mesh": {"type": "Sphere", "radius": 0.25},
//                                       "material": "Materials/Glow", "castShadows": false}}
//
// - A mesh field is a primitive: its kind alone ("Box") or an object of PrimitiveDescription's
//   fields; the sizes left out are that kind's defaults (a "Plane" is 10 by 10). Primitives are
//   shared: the same description gives the same mesh.
// - A material field is the path of a Material record ("$type": "Material") or such a record
//   written inline. A material named by path is shared by every renderer that names it (they
//   batch together); change one renderer's look with its property overrides or a Clone().
// - A Gradient is a list of keys {"time": t, "color": c} (or [t, c]); a ParticleRange a number,
//   [min, max] or {"min": .., "max": ..}.
//
// The descriptions register at start-up from RenderReflection.cpp. RenderSystem's constructor
// calls RegisterRenderContent, which keeps that object file in every program that renders even
// though templates only name the components by string.
#include <memory>
#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshView.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Trail.h"

namespace Engine {

// Makes sure the render types are described; cheap and safe to call again.
void RegisterRenderContent();

// The render types keep their authored values in public fields, so they are described from
// outside their classes.
void EngineDescribe(TypeBuilder<ViewportRect>& type);
void EngineDescribe(TypeBuilder<PrimitiveDescription>& type);
void EngineDescribe(TypeBuilder<Material>& type);
void EngineDescribe(TypeBuilder<GradientKey>& type);
void EngineDescribe(TypeBuilder<ParticleBurst>& type);
void EngineDescribe(TypeBuilder<ParticleBasics>& type);
void EngineDescribe(TypeBuilder<ParticleEmission>& type);
void EngineDescribe(TypeBuilder<ParticleSpawnShape>& type);
void EngineDescribe(TypeBuilder<ParticleColorByAge>& type);
void EngineDescribe(TypeBuilder<ParticleSizeByAge>& type);
void EngineDescribe(TypeBuilder<ParticleLook>& type);
void EngineDescribe(TypeBuilder<Camera>& type);
void EngineDescribe(TypeBuilder<DirectionalLight>& type);
void EngineDescribe(TypeBuilder<Renderer>& type);
void EngineDescribe(TypeBuilder<MeshView>& type);
void EngineDescribe(TypeBuilder<Trail>& type);
void EngineDescribe(TypeBuilder<ParticleEmitter>& type);

template <>
struct FieldTraits<ParticleRange> {
  static constexpr FieldKind KIND = FieldKind::Custom;
  static std::string TypeName() { return "ParticleRange"; }
  static bool CopyMatchesRead(const Json&) { return true; }
  static void Read(ParticleRange& v, const Json& j, ReadContext& c);
  static Json Write(const ParticleRange& v, const WriteContext& c);
};

template <>
struct FieldTraits<Gradient> {
  static constexpr FieldKind KIND = FieldKind::Custom;
  static std::string TypeName() { return "Gradient"; }
  static bool CopyMatchesRead(const Json&) { return true; }
  static void Read(Gradient& v, const Json& j, ReadContext& c);
  static Json Write(const Gradient& v, const WriteContext& c);
};

template <>
struct FieldTraits<std::shared_ptr<const Mesh>> {
  static constexpr FieldKind KIND = FieldKind::Custom;
  static std::string TypeName() { return "Mesh"; }
  // Meshes are shared and never changed: a copy is the same mesh.
  static bool CopyMatchesRead(const Json&) { return true; }
  static void Read(std::shared_ptr<const Mesh>& v, const Json& j, ReadContext& c);
  // A primitive as its description; a mesh built in code has none and writes as null.
  static Json Write(const std::shared_ptr<const Mesh>& v, const WriteContext& c);
};

template <>
struct FieldTraits<std::shared_ptr<Material>> {
  static constexpr FieldKind KIND = FieldKind::AssetRef;
  static const TypeDescription* Record() { return &DescriptionOf<Material>(); }
  static std::string TypeName() { return "AssetRef<Material>"; }
  static void Read(std::shared_ptr<Material>& v, const Json& j, ReadContext& c);
  // The asset path of a material loaded by path, else its fields.
  static Json Write(const std::shared_ptr<Material>& v, const WriteContext& c);
};

}  // namespace Engine
