#pragma once
// The parsed form of a template: a tree of TemplateNode with their components. Field values
// stay as the JSON of the file; they are read into each new instance.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace Engine {

class FieldDescription;
class Template;
class TypeDescription;

// A component's fields as instances get them: the values that copy as they read (see
// IValueCodec::CopyMatchesRead) read once into `model`, and the JSON of the rest (references
// into the instance's tree, values each read makes afresh) read into each instance.
struct PreparedFields {
  std::unique_ptr<Component> model;                // never in a world: only its fields are used
  std::vector<const FieldDescription*> copied;     // in the order the file names them
  Json perInstance = Json::object();
};

struct TemplateComponent {
  const TypeDescription* type = nullptr;
  bool enabled = true;
  const Json* fields = nullptr;  // the "fields" object in the template's source, or nullptr
  std::string jsonPath;          // "/children/0/components/1"
  // Made by the first instance (TemplateBuilder).
  mutable std::shared_ptr<const PreparedFields> prepared;
};

struct TemplateNode {
  std::string name;
  int layer = 0;
  bool active = true;
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::One();
  std::vector<TemplateComponent> components;
  std::vector<TemplateNode> children;
  // A child that is an instance of another template: that template's root with the name,
  // layer, active flag and transform above (its own values unless the file overrides them).
  // Components and children then come from instanceOf's root.
  std::shared_ptr<const Template> instanceOf;
  std::string jsonPath;  // "" for the root, "/children/0" for its first child
};

}  // namespace Engine
