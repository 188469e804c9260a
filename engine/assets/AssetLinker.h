#pragma once
// AssetLinker: how a value being read reaches other assets — the asset references of fields and
// the template instances of a template's children. It goes through the asset cache and the
// load in progress, so an asset that fails takes everything loaded with it down.
#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>

#include "engine/assets/AssetDependencies.h"
#include "engine/assets/Json.h"

namespace Engine {

class ReadContext;
class Template;

class AssetLinker {
 public:
  // The asset of C++ type `type` at `path` (as written at the context's location), from the
  // context's dependencies, the cache, or loaded now. A path of an asset still loading further
  // up (a cycle) gives a weak link. Errors are reported at the context's location.
  static AssetDependencies::Link LinkPath(std::type_index type, std::string_view path, ReadContext& context);
  // A template written inline at the context's location.
  static AssetDependencies::Link LinkInlineTemplate(const Json& json, ReadContext& context);
  // The template a child node instances; a cycle of instances is an error.
  static std::shared_ptr<const Template> NestedTemplate(std::string_view path, ReadContext& context);
  // Runs `check` when the load in progress has finished everything it loads (at once when no
  // load is in progress); a check that throws fails that load. For checks on assets that were
  // still loading when they were linked.
  static void AfterLoad(std::function<void()> check);
};

}  // namespace Engine
