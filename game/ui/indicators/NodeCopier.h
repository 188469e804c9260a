#pragma once
// NodeCopier: a copy of a node that lives in the scene (the hidden label a damage number is
// made from, the hit effect placed under a bullet view), for objects that are authored once in
// a scene or template and shown many times. The copy has the source's names, layers, active
// flags, local transforms and components: described components with their field values, and
// particle systems, trails and mesh views with their settings. References the source's
// fields hold to nodes outside the copied tree are left at their defaults.
//
// Every component of the copy is created before any is enabled, as for an instantiated
// template.
#include <optional>
#include <string>

#include "engine/core/SceneNode.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace Corvane::UI {

class NodeCopier {
 public:
  // A copy of `source` and its subtree under `parent` (nullptr: at the top of the scene), its
  // root at this world position and rotation.
  static Engine::SceneNode* Copy(const Engine::SceneNode& source, Engine::SceneNode* parent, const Engine::Vec3& position,
                                 const Engine::Quat& rotation);
  // What a copy of `source` is made of, as text: two sources with the same signature give equal
  // copies (placed alike). None when the subtree holds something the description does not cover
  // (a particle system, trail or mesh view, or a component without a description).
  static std::optional<std::string> Signature(const Engine::SceneNode& source);
};

}  // namespace Corvane::UI
