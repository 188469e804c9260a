#pragma once
// TemplateParser: reads the node tree of a template's JSON (names, layers, active flags,
// transforms, component types and the instances of other templates). Field values are checked
// afterwards by the template's check-build, which reads them into real components.
#include <string>

#include "engine/assets/Json.h"

namespace Engine {

class Template;
class ReadContext;
struct TemplateNode;

class TemplateParser {
 public:
  // Parses the template's source into its root. The context points at the template's JSON.
  static void Parse(Template& target, ReadContext& context);

 private:
  static void ParseNode(TemplateNode& node, const Json& json, ReadContext& context, bool isRoot);
  static void ParseInstance(TemplateNode& node, const Json& json, ReadContext& context);
  static void ParseComponents(TemplateNode& node, const Json& json, ReadContext& context);
  static void ParseChildren(TemplateNode& node, const Json& json, ReadContext& context);
};

}  // namespace Engine
