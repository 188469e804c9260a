/*
 * Turns the JSON of one template into its tree of TemplateNode, working from the root down. Parse
 * names the root and hands it to ParseNode, which checks the keys, reads the settings and passes
 * the lists to ParseComponents and ParseChildren; ParseChildren recurses through ParseNode for
 * plain children and calls ParseInstance for nested templates. The ReadContext travels along, and
 * each scope object adds one step to its JSON path, so an error names the spot it came from. Field
 * values are only pointed at, so the source JSON has to outlive the tree.
 */
#include "engine/assets/TemplateParser.h"

#include <algorithm>
#include <initializer_list>

#include "engine/assets/AssetLinker.h"
#include "engine/assets/ContentValues.h"
#include "engine/assets/ReadContext.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeDescription.h"
#include "engine/assets/TypeRegistry.h"

namespace Engine {

namespace {

// Makes a misspelled key an error instead of silently ignoring it. The scope is opened before Fail
// so that the error path ends in the offending key, and the allowed names double as candidates for
// the suggestion.
void RejectUnknownKeys(const Json& json, ReadContext& context, std::initializer_list<const char*> allowed, const char* what) {
  std::vector<std::string> names(allowed.begin(), allowed.end());
  for (const auto& [key, value] : json.items()) {
    if (std::find(names.begin(), names.end(), key) != names.end()) continue;
    auto scope = context.Key(key);
    context.Fail("unknown key '" + key + "' of " + what + ContentValues::DidYouMean(key, names));
  }
}

// The settings a plain node and a template instance share.
void ParseNodeSettings(TemplateNode& node, const Json& json, ReadContext& context) {
  // A missing key leaves the node as it is, so callers put their defaults in place first: "Node"
  // for a plain child, the file's name for the root, the nested root's values for an instance.
  if (auto it = json.find("name"); it != json.end()) {
    auto scope = context.Key("name");
    node.name = ContentValues::ReadString(*it, context);
  }
  if (auto it = json.find("layer"); it != json.end()) {
    auto scope = context.Key("layer");
    node.layer = ContentValues::ReadLayerNumber(*it, context);
  }
  if (auto it = json.find("active"); it != json.end()) {
    auto scope = context.Key("active");
    node.active = ContentValues::ReadBool(*it, context);
  }
  if (auto it = json.find("position"); it != json.end()) {
    auto scope = context.Key("position");
    node.position = ContentValues::ReadVec3(*it, context);
  }
  if (auto it = json.find("rotation"); it != json.end()) {
    auto scope = context.Key("rotation");
    node.rotation = ContentValues::ReadEuler(*it, context);
  }
  if (auto it = json.find("scale"); it != json.end()) {
    auto scope = context.Key("scale");
    // A single number scales all axes alike: 2 becomes {2, 2, 2}.
    if (it->is_number()) {
      float s = ContentValues::ReadFloat(*it, context);
      node.scale = {s, s, s};
    } else {
      node.scale = ContentValues::ReadVec3(*it, context);
    }
  }
}

}  // namespace

void TemplateParser::Parse(Template& target, ReadContext& context) {
  const Json& json = *target.source_;
  if (!json.is_object()) context.FailExpected("a template object", json);
  // The key is optional, but a value other than the string "Template" is refused, a number
  // included.
  if (auto it = json.find("$type"); it != json.end() && *it != "Template") {
    auto scope = context.Key("$type");
    context.Fail("a template is written with \"$type\": \"Template\", found " + it->dump());
  }
  // The root is named after its file unless it says otherwise.
  std::string stem = target.path_.substr(target.path_.find_last_of('/') + 1);
  // "props/Crate" gives "Crate". Without a slash, find_last_of returns npos, npos + 1 wraps to 0
  // and the whole path is kept. An empty path, or one ending in a slash, leaves nothing, hence the
  // fallback. This must come before ParseNode, which may replace it with the "name" in the JSON.
  target.root_.name = stem.empty() ? "Template" : stem;
  ParseNode(target.root_, json, context, true);
}

// isRoot decides two things: only the root may carry "$type", and only a child gets the default
// name here, since Parse has already named the root.
void TemplateParser::ParseNode(TemplateNode& node, const Json& json, ReadContext& context, bool isRoot) {
  if (!json.is_object()) context.FailExpected("a node object", json);
  node.jsonPath = context.JsonPath();
  if (isRoot) {
    RejectUnknownKeys(json, context,
                      {"$type", "name", "layer", "active", "position", "rotation", "scale", "components", "children"},
                      "a template");
  } else {
    RejectUnknownKeys(json, context, {"name", "layer", "active", "position", "rotation", "scale", "components", "children"},
                      "a node");
    node.name = "Node";
  }
  ParseNodeSettings(node, json, context);
  if (auto it = json.find("components"); it != json.end()) {
    auto scope = context.Key("components");
    ParseComponents(node, *it, context);
  }
  if (auto it = json.find("children"); it != json.end()) {
    auto scope = context.Key("children");
    ParseChildren(node, *it, context);
  }
}

// Expects an object that has "template", which ParseChildren has checked, so json.at finds its
// key. "components" and "children" are refused because they come from the nested template's root;
// the node's own lists stay empty.
void TemplateParser::ParseInstance(TemplateNode& node, const Json& json, ReadContext& context) {
  RejectUnknownKeys(json, context, {"template", "name", "layer", "active", "position", "rotation", "scale"},
                    "a template instance");
  node.jsonPath = context.JsonPath();
  {
    auto scope = context.Key("template");
    const std::string& path = ContentValues::ReadString(json.at("template"), context);
    if (path.empty()) context.Fail("expected the path of a template, found an empty string");
    node.instanceOf = AssetLinker::NestedTemplate(path, context);
  }
  // The instanced template's own root settings, then what this file overrides.
  const TemplateNode& source = node.instanceOf->Root();
  // Copied before ParseNodeSettings so that the overrides win: with a nested root at layer 3 and
  // scale 2, an instance giving only "layer": 5 ends with layer 5 and scale 2.
  node.name = source.name;
  node.layer = source.layer;
  node.active = source.active;
  node.position = source.position;
  node.rotation = source.rotation;
  node.scale = source.scale;
  ParseNodeSettings(node, json, context);
}

void TemplateParser::ParseComponents(TemplateNode& node, const Json& json, ReadContext& context) {
  if (!json.is_array()) context.FailExpected("a list of components", json);
  node.components.reserve(json.size());
  for (size_t i = 0; i < json.size(); ++i) {
    auto scope = context.Index(i);
    const Json& entry = json[i];
    if (!entry.is_object()) context.FailExpected("a component object {\"type\": ..., \"fields\": {...}}", entry);
    RejectUnknownKeys(entry, context, {"type", "enabled", "fields"}, "a component");
    TemplateComponent component;
    // Taken while the scope is the list index, so the path names the component itself and not its
    // "type" or "fields".
    component.jsonPath = context.JsonPath();
    {
      // The key is entered before the lookup, so a missing "type" is reported at that path too.
      auto typeScope = context.Key("type");
      auto it = entry.find("type");
      if (it == entry.end()) context.Fail("a component needs its \"type\"");
      const std::string& typeName = ContentValues::ReadString(*it, context);
      const TypeDescription* type = TypeRegistry::Find(typeName);
      // Fail must not return here, as the checks below dereference type. The registry also holds
      // record types, so they are filtered out of the suggestions.
      if (type == nullptr) {
        std::vector<std::string> components;
        for (const TypeDescription* d : TypeRegistry::All())
          if (d->IsComponent()) components.push_back(d->Name());
        context.Fail("unknown component type '" + typeName + "'" + ContentValues::DidYouMean(typeName, components));
      }
      if (!type->IsComponent()) context.Fail("'" + typeName + "' is a record type, not a component");
      if (type->IsAbstract()) context.Fail("the component type '" + typeName + "' is abstract");
      component.type = type;
    }
    if (auto it = entry.find("enabled"); it != entry.end()) {
      auto enabledScope = context.Key("enabled");
      component.enabled = ContentValues::ReadBool(*it, context);
    }
    if (auto it = entry.find("fields"); it != entry.end()) {
      auto fieldsScope = context.Key("fields");
      if (!it->is_object()) context.FailExpected("an object of field values", *it);
      // Points into the template's source instead of copying, so that JSON must stay alive and
      // unchanged while the node is in use. An absent key leaves nullptr, while an empty object
      // gives a non-null pointer.
      component.fields = &*it;
    }
    node.components.push_back(std::move(component));
  }
}

void TemplateParser::ParseChildren(TemplateNode& node, const Json& json, ReadContext& context) {
  if (!json.is_array()) context.FailExpected("a list of child nodes", json);
  // Sized once before the loop, so the references handed to the recursive calls stay valid while
  // the subtrees are filled.
  node.children.resize(json.size());
  for (size_t i = 0; i < json.size(); ++i) {
    auto scope = context.Index(i);
    const Json& child = json[i];
    // The "template" key alone decides the kind of child. Anything that is not an object goes to
    // ParseNode, which reports it.
    if (child.is_object() && child.contains("template"))
      ParseInstance(node.children[i], child, context);
    else
      ParseNode(node.children[i], child, context, false);
  }
}

}  // namespace Engine
