/*
 * Keeps one process-wide table of type descriptions and enum-name tables and answers lookups by
 * C++ type or content name. Add and AddEnum take ownership and index raw pointers to the owned
 * objects; the lookups read those indexes. A second C++ type claiming a taken name is accepted at
 * registration, and the conflict surfaces only when that name is looked up, while lookup by C++
 * type keeps working. Names for messages fall back to the demangled C++ name without qualifiers.
 */
#include "engine/assets/TypeRegistry.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_map>

#include "engine/assets/EnumDescription.h"
#include "engine/assets/TypeDescription.h"
#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/Object.h"

namespace Engine {

namespace {
struct Registry {
  // Held by unique_ptr so that each description keeps its address when the vector grows; the maps
  // below and the callers hold those addresses.
  std::vector<std::unique_ptr<TypeDescription>> types;
  std::unordered_map<std::type_index, TypeDescription*> byType;
  std::map<std::string, TypeDescription*, std::less<>> byName;
  std::map<std::string, std::vector<std::string>, std::less<>> nameClashes;  // name -> C++ types
  std::vector<std::unique_ptr<EnumDescription>> enums;
  std::unordered_map<std::type_index, EnumDescription*> enumsByType;
  std::map<std::string, EnumDescription*, std::less<>> enumsByName;
};
Registry& State() {
  // Built on the first call, so a registrar running during static initialisation of another source
  // file finds it ready.
  static Registry registry;
  return registry;
}

void Claim(Registry& r, TypeDescription* d) {
  auto [it, inserted] = r.byName.emplace(d->Name(), d);
  // The first claimant stays in byName. If A and then B claim "Door", the clash list starts with
  // A's C++ type and gains B's; a third type adds just itself.
  if (!inserted && it->second != d) {
    auto& clash = r.nameClashes[d->Name()];
    if (clash.empty()) clash.push_back(DemangleTypeName(it->second->CppType().name()));
    clash.push_back(DemangleTypeName(d->CppType().name()));
  }
}
}  // namespace

const TypeDescription* TypeRegistry::Find(std::string_view name) {
  Registry& r = State();
  // Checked before byName, which still holds the first claimant and would return it as if the name
  // were unique.
  if (auto clash = r.nameClashes.find(name); clash != r.nameClashes.end()) {
    std::string types;
    for (const auto& t : clash->second) types += (types.empty() ? "" : ", ") + t;
    throw InvalidOperationError("Several types are described as '" + std::string(name) + "': " + types);
  }
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

const TypeDescription* TypeRegistry::Find(std::type_index type) {
  Registry& r = State();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}

// typeid on a reference to a polymorphic class gives the runtime class, so a derived component
// finds its own description, not its base's.
const TypeDescription* TypeRegistry::FindFor(const Component& component) { return Find(std::type_index(typeid(component))); }

std::vector<const TypeDescription*> TypeRegistry::All() {
  std::vector<const TypeDescription*> out;
  for (const auto& t : State().types) out.push_back(t.get());
  return out;
}

std::vector<std::string> TypeRegistry::Names() {
  std::vector<std::string> out;
  for (const auto& [name, d] : State().byName) out.push_back(name);
  return out;
}

const EnumDescription* TypeRegistry::FindEnum(std::type_index type) {
  Registry& r = State();
  auto it = r.enumsByType.find(type);
  return it == r.enumsByType.end() ? nullptr : it->second;
}

const EnumDescription* TypeRegistry::FindEnum(std::string_view name) {
  Registry& r = State();
  auto it = r.enumsByName.find(name);
  return it == r.enumsByName.end() ? nullptr : it->second;
}

const EnumDescription& TypeRegistry::GetEnum(std::type_index type) {
  if (const EnumDescription* d = FindEnum(type)) return *d;
  throw InvalidOperationError("The enum " + ShortName(DemangleTypeName(type.name())) +
                              " has no value names; register them with ENGINE_REFLECT_ENUM");
}

std::string TypeRegistry::NameOf(std::type_index type) {
  if (const TypeDescription* d = Find(type)) return d->Name();
  if (const EnumDescription* e = FindEnum(type)) return e->Name();
  return ShortName(DemangleTypeName(type.name()));
}

std::string TypeRegistry::ShortName(std::string_view qualified) {
  // Drop every "name::" qualifier: the text back to the last delimiter before each "::".
  std::string out;
  out.reserve(qualified.size());
  for (size_t i = 0; i < qualified.size(); ++i) {
    if (qualified[i] == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') {
      // The qualifier is already in out, so cut back over its letters, digits and underscores:
      // "std::vector<Engine::Foo>" loses "std", then "Engine" back to '<', and ends as
      // "vector<Foo>".
      size_t cut = out.size();
      while (cut > 0 && (std::isalnum(static_cast<unsigned char>(out[cut - 1])) || out[cut - 1] == '_')) --cut;
      out.resize(cut);
      ++i;
      continue;
    }
    out += qualified[i];
  }
  return out;
}

TypeDescription& TypeRegistry::Add(std::unique_ptr<TypeDescription> description, bool rename) {
  Registry& r = State();
  if (auto it = r.byType.find(description->CppType()); it != r.byType.end()) {
    TypeDescription* existing = it->second;
    if (rename && existing->Name() != description->Name()) {
      // Another type may have claimed the old name first, so the entry is erased only when it
      // points to this type.
      if (auto named = r.byName.find(existing->Name()); named != r.byName.end() && named->second == existing)
        r.byName.erase(named);
      existing->name_ = description->Name();
      Claim(r, existing);
    }
    return *existing;
  }
  TypeDescription* kept = description.get();
  r.types.push_back(std::move(description));
  r.byType.emplace(kept->CppType(), kept);
  Claim(r, kept);
  return *kept;
}

void TypeRegistry::AddEnum(std::unique_ptr<EnumDescription> description) {
  Registry& r = State();
  if (r.enumsByType.count(description->CppType()) != 0) return;
  EnumDescription* kept = description.get();
  r.enums.push_back(std::move(description));
  r.enumsByType.emplace(kept->CppType(), kept);
  // When two enums share a name the first keeps it, and the later one is found by C++ type only.
  r.enumsByName.emplace(kept->Name(), kept);
}

}  // namespace Engine
