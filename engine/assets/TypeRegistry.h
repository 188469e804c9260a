#pragma once
// TypeRegistry: every type description and enum-name table, found by content name or by C++
// type. Descriptions are added by the registrars of Reflection.h, at static initialisation or on
// first use; nothing is ever removed.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Engine {

class Component;
class TypeDescription;
class EnumDescription;

class TypeRegistry {
 public:
  // nullptr when nothing is registered under the name or type. A name two types claim throws
  // InvalidOperationError.
  static const TypeDescription* Find(std::string_view name);
  static const TypeDescription* Find(std::type_index type);
  template <class T>
  static const TypeDescription* Find() {
    return Find(std::type_index(typeid(T)));
  }
  // The description of a component's exact class.
  static const TypeDescription* FindFor(const Component& component);
  static std::vector<const TypeDescription*> All();
  static std::vector<std::string> Names();

  static const EnumDescription* FindEnum(std::type_index type);
  static const EnumDescription* FindEnum(std::string_view name);
  // Throws InvalidOperationError when the enum has no registered names.
  static const EnumDescription& GetEnum(std::type_index type);

  // The content name of a type when it is described, else its C++ name without namespaces.
  static std::string NameOf(std::type_index type);
  // "Corvane::Gameplay::Enemy" -> "Enemy"; template arguments lose their namespaces too.
  static std::string ShortName(std::string_view qualified);

  // --- registration (Reflection.h) ---
  // Keeps the description and returns it; a type already present keeps its first description
  // and only takes the new name when `rename`.
  static TypeDescription& Add(std::unique_ptr<TypeDescription> description, bool rename);
  static void AddEnum(std::unique_ptr<EnumDescription> description);
};

}  // namespace Engine
