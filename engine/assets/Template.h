#pragma once
// Template: a node tree stored as JSON under assets/ (or inline in another asset), instantiated
// as new nodes in a World. Loading parses the tree, reads every field value into a scratch
// instance and runs the components' OnCheckContent there, so a template that loads has no content
// error left; instances are then built from the same JSON.
//
// Instantiation opens a World::BuildScope: the whole tree and all of its components exist, every
// field is set and every OnCheckContent has run before any OnCreate; then everything is created,
// then enabled. A failure leaves nothing in the world and runs no hook.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetDependencies.h"
#include "engine/assets/Json.h"
#include "engine/assets/TemplateNode.h"
#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace Engine {

class SceneNode;
class World;

class Template {
 public:
  // Made by the loader (see Assets::Load<Template>) from the template's JSON, which sits at
  // `basePath` inside `file` (the whole file unless the template is written inline).
  Template(std::string path, std::string file, std::shared_ptr<const Json> source, std::string basePath = {});
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  // The asset path ("Enemies/Grunt"); empty for a template written inline in another asset.
  const std::string& Path() const { return path_; }
  // The file that holds it ("Enemies/Grunt.json"), for messages.
  const std::string& File() const { return file_; }
  const TemplateNode& Root() const { return root_; }
  const Json& Source() const { return *source_; }
  const AssetDependencies& Dependencies() const { return dependencies_; }

  // The described types of the root node's components, in order (a screen controller picks a
  // template by its root component's exact class).
  std::vector<const TypeDescription*> RootComponentTypes() const;
  // Whether a component of the root node is a T (or derives from T).
  template <class T>
  bool RootHas() const {
    for (const TemplateComponent& c : root_.components)
      if (ComponentTypeIs(*c.type, [](const Component& probe) { return dynamic_cast<const T*>(&probe) != nullptr; }))
        return true;
    return false;
  }

  // A new instance at a world position and rotation (the template's own scale), under `parent`
  // when given (in the parent's world), else at the top of the current world.
  SceneNode* Instantiate(const Vec3& position, const Quat& rotation, SceneNode* parent = nullptr) const;
  // A new instance keeping the template's own transform: local to `parent` when given, else
  // the world transform at the top of the current world.
  SceneNode* Instantiate(SceneNode* parent = nullptr) const;
  // The same, in a given world.
  SceneNode* InstantiateIn(World& world, SceneNode* parent = nullptr) const;

 private:
  friend class TemplateParser;

  static bool ComponentTypeIs(const TypeDescription& type, bool (*test)(const Component&));

  std::string path_;
  std::string file_;
  std::string basePath_;  // JSON pointer of the template inside its file ("" unless inline)
  std::shared_ptr<const Json> source_;
  TemplateNode root_;
  mutable AssetDependencies dependencies_;  // filled by the check-build at load
};

// Free-function spellings of the two Instantiate members.
SceneNode* Instantiate(const Template& source, const Vec3& position, const Quat& rotation, SceneNode* parent = nullptr);
SceneNode* Instantiate(const Template& source, SceneNode* parent = nullptr);

}  // namespace Engine
