#pragma once
// How content reaches the anim module.
//
// Animation files are JSON assets like every other: an AnimatorController file carries
// "$type": "AnimatorController" and an AnimationClip file "$type": "AnimationClip", the rest
// being what AnimatorController::FromJson and AnimationClip::FromJson read. Both load by path
// (Assets::Load<AnimatorController>("Animations/Door")) through loaders registered here; a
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
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"

namespace Engine {

// Makes sure the anim types are described and their loaders registered; cheap and safe to call
// again (a test that unregisters a loader gets it back).
void RegisterAnimContent();

// The asset path a controller was loaded from, or "" for one built in code.
std::string AssetPathOf(const AnimatorController& controller);

// The two asset types are named for the loader and the validation; their content is read by
// FromJson, not field by field, so they describe no fields.
void EngineDescribe(TypeBuilder<AnimatorController>& type);
void EngineDescribe(TypeBuilder<AnimationClip>& type);

// A controller field: the controller asset's path; "" or null for none. Animators of the same
// path share one controller.
template <>
struct FieldTraits<std::shared_ptr<const AnimatorController>> {
  static constexpr FieldKind KIND = FieldKind::AssetRef;
  static const TypeDescription* Record() { return &DescriptionOf<AnimatorController>(); }
  static std::string TypeName() { return "AssetRef<AnimatorController>"; }
  static void Read(std::shared_ptr<const AnimatorController>& v, const Json& j, ReadContext& c) {
    AssetRef<AnimatorController> asset;
    FieldTraits<AssetRef<AnimatorController>>::Read(asset, j, c);
    v = asset.Shared();
  }
  static Json Write(const std::shared_ptr<const AnimatorController>& v, const WriteContext&) {
    if (!v) return nullptr;
    std::string path = AssetPathOf(*v);
    return path.empty() ? Json() : Json(path);
  }
};

}  // namespace Engine
