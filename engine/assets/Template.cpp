/*
 * Holds a template's source and node description, and forwards every way of instantiating it to
 * TemplateBuilder::Build. The overloads differ in how the world is chosen and in whether a
 * position and rotation are passed; null for both keeps the template's own transform. The
 * constructor only stores its arguments, so the root description is still default-constructed
 * afterwards.
 */
#include "engine/assets/Template.h"

#include "engine/assets/TemplateBuilder.h"
#include "engine/assets/TypeDescription.h"
#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"

namespace Engine {

Template::Template(std::string path, std::string file, std::shared_ptr<const Json> source, std::string basePath)
    : path_(std::move(path)), file_(std::move(file)), basePath_(std::move(basePath)), source_(std::move(source)) {}

std::vector<const TypeDescription*> Template::RootComponentTypes() const {
  std::vector<const TypeDescription*> types;
  // One entry per component, so a type used twice appears twice.
  for (const TemplateComponent& c : root_.components) types.push_back(c.type);
  return types;
}

bool Template::ComponentTypeIs(const TypeDescription& type, bool (*test)(const Component&)) {
  // An exact answer for any T, interfaces included: ask a detached object of that class.
  std::unique_ptr<Component> probe = type.CreateComponent();
  // The probe is attached to no node and dies on return, so the test may look only at its class.
  return test(*probe);
}

namespace {
World& TargetWorld(SceneNode* parent) {
  // A parent decides the world even when another one is current; the current world matters only
  // for a top-level instance.
  if (parent != nullptr) return *parent->GetWorld();
  World* world = World::Current();
  if (world == nullptr) throw InvalidOperationError("There is no world to instantiate a template in");
  return *world;
}
}  // namespace

SceneNode* Template::Instantiate(const Vec3& position, const Quat& rotation, SceneNode* parent) const {
  return TemplateBuilder::Build(*this, TargetWorld(parent), parent, &position, &rotation);
}

SceneNode* Template::Instantiate(SceneNode* parent) const {
  return TemplateBuilder::Build(*this, TargetWorld(parent), parent, nullptr, nullptr);
}

SceneNode* Template::InstantiateIn(World& world, SceneNode* parent) const {
  return TemplateBuilder::Build(*this, world, parent, nullptr, nullptr);
}

SceneNode* Instantiate(const Template& source, const Vec3& position, const Quat& rotation, SceneNode* parent) {
  return source.Instantiate(position, rotation, parent);
}

SceneNode* Instantiate(const Template& source, SceneNode* parent) { return source.Instantiate(parent); }

}  // namespace Engine
