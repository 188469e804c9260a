#pragma once
// How content reaches the anim module.
//
// Animation files are JSON assets like every other: an AnimationGraph file carries
// "$type": "AnimationGraph" and an AnimationClip file "$type": "AnimationClip", the rest
// being what AnimationGraph::FromJson and AnimationClip::FromJson read. Both load by path
// (Assets::Load<AnimationGraph>("Animations/Door")) through loaders registered here; a
// controller state's "clip" that is not one of the file's own "clips" is loaded as a clip asset
// by that path. Errors come out as ContentErrors naming the file and the JSON path.
//
// Animator is described with controller (the controller's asset path), speed, applyRootMotion and
// updateMode. The registrations run at start-up from AnimReflection.cpp; Animator.cpp calls
// RegisterAnimContent, which keeps that object file in every program that uses animators even
// though templates only name the component by string.
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationGraph.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"

namespace Engine {

// Makes sure the anim types are described and their loaders registered; cheap and safe to call
// again (a test that unregisters a loader gets it back).
void RegisterAnimContent();

// The asset path a controller was loaded from, or "" for one built in code.
std::string AssetPathOf(const AnimationGraph& controller);

// The two asset types are named for the loader and the validation; their content is read by
// FromJson, not field by field, so they describe no fields.
void EngineDescribe(TypeBuilder<AnimationGraph>& type);
void EngineDescribe(TypeBuilder<AnimationClip>& type);

// A controller field: the controller asset's path; "" or null for none. Animators of the same
// path share one controller.
template <>
struct FieldTraits<std::shared_ptr<const AnimationGraph>> {
  static constexpr FieldKind KIND = FieldKind::AssetRef;
  static const TypeDescription* Record() { return &DescriptionOf<AnimationGraph>(); }
  static std::string TypeName() { return "AssetRef<AnimationGraph>"; }
  static void Read(std::shared_ptr<const AnimationGraph>& v, const Json& j, ReadContext& c) {
    AssetRef<AnimationGraph> asset;
    FieldTraits<AssetRef<AnimationGraph>>::Read(asset, j, c);
    v = asset.Shared();
  }
  static Json Write(const std::shared_ptr<const AnimationGraph>& v, const WriteContext&) {
    if (!v) return nullptr;
    std::string path = AssetPathOf(*v);
    return path.empty() ? Json() : Json(path);
  }
};

}  // namespace Engine
