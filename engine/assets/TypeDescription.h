#pragma once
// TypeDescription: what the engine knows of one component class or plain record type — its
// content name, its described base, how to make one, and its fields by name (the base's first).
// One description per class, registered once (see Reflection.h); it serves loading, validation
// and the developer panel.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/FieldDescription.h"
#include "engine/assets/Json.h"
#include "engine/assets/Reflected.h"

namespace Engine {

class Component;
class ReadContext;
class WriteContext;

class TypeDescription {
 public:
  TypeDescription(std::string name, std::type_index type);
  TypeDescription(const TypeDescription&) = delete;
  TypeDescription& operator=(const TypeDescription&) = delete;

  const std::string& Name() const { return name_; }
  std::type_index CppType() const { return type_; }
  const TypeDescription* Base() const { return base_; }
  bool IsComponent() const { return isComponent_; }
  // No factory: an abstract class, or one without a default constructor.
  bool IsAbstract() const { return createComponent_ == nullptr && createRecord_ == nullptr; }
  // This type, or one of its described bases, is `other`.
  bool DerivesFrom(const TypeDescription& other) const;

  // Every field, the base's first, in declaration order; a field named like one of a base
  // hides the base's.
  const std::vector<const FieldDescription*>& Fields() const { return fields_; }
  const std::vector<std::string>& FieldNames() const { return fieldNames_; }
  const FieldDescription* FindField(std::string_view name) const;

  // --- objects ---
  std::unique_ptr<Component> CreateComponent() const;
  // A new record, owned through the pointer to the object of this exact class.
  std::shared_ptr<void> CreateRecord() const;
  // The object of this class inside a component, or nullptr when the component is not one.
  void* SelfOf(Component& component) const;
  const void* SelfOf(const Component& component) const;
  // From an object of this class to its part of class `to` (a described base); nullptr when
  // `to` is not a base.
  void* Upcast(void* self, const TypeDescription& to) const;
  const void* Upcast(const void* self, const TypeDescription& to) const;
  // Runs the record's OnCheckContent, when it has one (components validate through Component).
  void Validate(void* self) const;

  // --- JSON ---
  // Sets the fields named in `object`; the rest keep their values. An unknown name is an error;
  // "$type" is skipped when allowTypeKey.
  void ReadFields(void* self, const Json& object, ReadContext& context, bool allowTypeKey = false) const;
  Json WriteFields(const void* self, const WriteContext& context) const;
  // Whether every field `object` names (but "$type") may be copied instead of read again (see
  // IValueCodec::CopyMatchesRead); false for a name that is not a field.
  bool CopyMatchesRead(const Json& object) const;
  // A record held by value: an object of its fields (an optional "$type" must name this
  // type), then its OnCheckContent.
  void ReadRecord(void* self, const Json& json, ReadContext& context) const;
  // A record of this class or of a described subclass named by "$type" (this class when
  // there is none and it is not abstract). Null gives an empty pointer. `asThis` receives the
  // new object's part of this class.
  std::shared_ptr<void> ReadPolymorphic(const Json& json, ReadContext& context, void** asThis) const;
  // A record of this class or a subclass, given the object of its dynamic class: its fields,
  // with "$type" first when the dynamic class is not this one.
  Json WritePolymorphic(const void* mostDerived, std::type_index dynamicType, const WriteContext& context) const;

  // --- components (the developer panel) ---
  // References are read and written relative to the component's tree (its topmost ancestor).
  Json GetField(const Component& component, std::string_view field) const;
  // Throws ContentError for an unknown field or a bad value; the field keeps its old value.
  void SetField(Component& component, std::string_view field, const Json& value) const;
  Json GetFields(const Component& component) const;

 private:
  template <class T>
  friend class TypeBuilder;
  template <Reflected T>
  friend TypeDescription& DescribeType(std::string name, bool rename);

  void AddField(FieldDescription field);
  void Finish();
  const FieldDescription& RequireField(std::string_view field) const;

  std::string name_;
  std::type_index type_;
  bool isComponent_ = false;
  const TypeDescription* base_ = nullptr;
  void* (*upcast_)(void*) = nullptr;
  std::unique_ptr<Component> (*createComponent_)() = nullptr;
  std::shared_ptr<void> (*createRecord_)() = nullptr;
  void* (*selfOfComponent_)(Component*) = nullptr;
  void (*validate_)(void*) = nullptr;

  std::deque<FieldDescription> ownFields_;  // stable addresses
  std::vector<const FieldDescription*> fields_;
  std::vector<std::string> fieldNames_;
  std::unordered_map<std::string_view, const FieldDescription*> byName_;

  friend class TypeRegistry;
};

}  // namespace Engine
