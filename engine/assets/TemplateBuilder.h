#pragma once
// TemplateBuilder: makes the nodes and components of a template in a World. The whole tree is
// built inside one World::BuildScope: nodes and components first, then every field (so
// references find any node of the tree), then every OnCheckContent, then the scope commits and the
// components are created, then enabled. Any failure destroys what was built before a single
// hook ran.
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace Engine {

class SceneNode;
class Template;
class World;

class TemplateBuilder {
 public:
  // A new instance. With `position`, the root goes to that world position and `rotation`;
  // otherwise it keeps the template's transform (local to the parent when there is one).
  static SceneNode* Build(const Template& source, World& world, SceneNode* parent, const Vec3* position,
                          const Quat* rotation);
  // Loading's check: builds the template in `world` (a scratch world), reads its fields and
  // runs OnCheckContent, links the assets its fields name into the template's dependencies, and
  // destroys the tree again without creating anything.
  static void Check(const Template& source, World& world);

 private:
  static SceneNode* Run(const Template& source, World& world, SceneNode* parent, const Vec3* position,
                        const Quat* rotation, bool commit);
};

}  // namespace Engine
