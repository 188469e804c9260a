#pragma once
// The parsed form of a template: a tree of TemplateNode with their components. Field values
// stay as the JSON of the file; they are read into each new instance.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace Engine {

class Template;
class TypeDescription;

struct TemplateComponent {
  const TypeDescription* type = nullptr;
  bool enabled = true;
  const Json* fields = nullptr;  // the "fields" object in the template's source, or nullptr
  std::string jsonPath;          // "/children/0/components/1"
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
