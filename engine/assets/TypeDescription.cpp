/*
 * Turns JSON objects into the fields of components and records and back, looking each field up by
 * name in tables built once per class. A description is filled through AddField and then Finish;
 * lookups, reads and writes depend on the tables Finish makes. Reading goes from a JSON key to its
 * field, moves the object pointer to the class that declares that field, and lets the field decode
 * the value. Records then run their check, while components are only filled here. The component
 * accessors at the end reuse the same fields, resolving references from the top of the component's
 * tree.
 */
#include "engine/assets/TypeDescription.h"

#include "engine/assets/ContentError.h"
#include "engine/assets/ContentValues.h"
#include "engine/assets/ReadContext.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/WriteContext.h"
#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"

namespace Engine {

TypeDescription::TypeDescription(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

// Compares addresses, which works because each class has one registered description. A type counts
// as deriving from itself.
bool TypeDescription::DerivesFrom(const TypeDescription& other) const {
  for (const TypeDescription* d = this; d != nullptr; d = d->base_)
    if (d == &other) return true;
  return false;
}

void TypeDescription::AddField(FieldDescription field) {
  // The owner tells Upcast later which base part of an object this field's accessor expects.
  field.owner_ = this;
  ownFields_.push_back(std::move(field));
}

// Needs the base to be finished already, since it copies the base's flattened list rather than
// walking the chain. With base fields a, b and own fields b, c, the result is a, own b, c.
void TypeDescription::Finish() {
  fields_.clear();
  byName_.clear();
  auto hiddenByOwn = [this](const FieldDescription* f) {
    for (const auto& own : ownFields_)
      if (own.Name() == f->Name()) return true;
    return false;
  };
  if (base_ != nullptr)
    for (const FieldDescription* f : base_->fields_)
      if (!hiddenByOwn(f)) fields_.push_back(f);
  for (const auto& own : ownFields_) {
    // Base fields sharing an own name were left out above, so a match here can only be a second
    // own field of that name.
    for (const FieldDescription* f : fields_)
      if (f->Owner().type_ == type_ && f->Name() == own.Name())
        throw InvalidOperationError("The type " + name_ + " describes the field '" + own.Name() + "' twice");
    fields_.push_back(&own);
  }
  fieldNames_.clear();
  for (const FieldDescription* f : fields_) {
    // The key is a view that owns no text, so the field's name has to stay in place as long as the
    // map does.
    byName_[f->Name()] = f;
    fieldNames_.push_back(f->Name());
  }
}

const FieldDescription* TypeDescription::FindField(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> TypeDescription::CreateComponent() const {
  if (createComponent_ == nullptr)
    throw InvalidOperationError(isComponent_ ? "The component type " + name_ + " is abstract"
                                             : name_ + " is not a component type");
  return createComponent_();
}

std::shared_ptr<void> TypeDescription::CreateRecord() const {
  if (createRecord_ == nullptr)
    throw InvalidOperationError(isComponent_ ? name_ + " is a component type, not a record"
                                             : "The record type " + name_ + " is abstract");
  return createRecord_();
}

// Null for a record type, which has no cast function, and for a component whose dynamic_cast to
// this class fails.
void* TypeDescription::SelfOf(Component& component) const {
  return selfOfComponent_ != nullptr ? selfOfComponent_(&component) : nullptr;
}

const void* TypeDescription::SelfOf(const Component& component) const {
  return SelfOf(const_cast<Component&>(component));
}

// Climbs one described base at a time because a void pointer carries no type: each step's
// static_cast may shift the address, as with a second base class. Running out of bases before
// reaching `to` gives null.
void* TypeDescription::Upcast(void* self, const TypeDescription& to) const {
  const TypeDescription* d = this;
  while (self != nullptr && d != &to) {
    if (d->base_ == nullptr) return nullptr;
    self = d->upcast_(self);
    d = d->base_;
  }
  return self;
}

const void* TypeDescription::Upcast(const void* self, const TypeDescription& to) const {
  return Upcast(const_cast<void*>(self), to);
}

void TypeDescription::Validate(void* self) const {
  if (validate_ != nullptr) validate_(self);
}

// Applies keys one by one without rollback, so a failure midway leaves earlier fields already set.
// It runs no OnCheckContent; callers do that once all fields are in.
void TypeDescription::ReadFields(void* self, const Json& object, ReadContext& context, bool allowTypeKey) const {
  if (!object.is_object()) context.FailExpected("an object of " + name_ + " fields", object);
  for (const auto& [key, value] : object.items()) {
    if (allowTypeKey && key == "$type") continue;
    auto scope = context.Key(key);
    const FieldDescription* field = FindField(key);
    if (field == nullptr)
      context.Fail("unknown field '" + key + "' of " + name_ + ContentValues::DidYouMean(key, fieldNames_));
    // The field may belong to a base, so it gets that base's part of the object, not `self` as
    // passed in.
    field->Read(Upcast(self, field->Owner()), value, context);
  }
}

// All or nothing: one field that must be read afresh makes the whole object unfit for copying. An
// empty object qualifies, and a "$type" naming another type, even a subclass, does not.
bool TypeDescription::CopyMatchesRead(const Json& object) const {
  if (!object.is_object()) return false;
  for (const auto& [key, value] : object.items()) {
    if (key == "$type") {
      if (!value.is_string() || value.get_ref<const std::string&>() != name_) return false;
      continue;
    }
    const FieldDescription* field = FindField(key);
    if (field == nullptr || !field->Codec().CopyMatchesRead(value)) return false;
  }
  return true;
}

Json TypeDescription::WriteFields(const void* self, const WriteContext& context) const {
  Json out = Json::object();
  for (const FieldDescription* field : fields_) out[field->Name()] = field->Write(Upcast(self, field->Owner()), context);
  return out;
}

namespace {
// A ContentError already carries its place and passes through unchanged. A ContentCheckError knows
// only its path inside the record, so the context's path goes in front: "/fields/a" and "/b" give
// "/fields/a/b". The general handler must stay last, or it could catch the more specific errors
// first.
void RunRecordValidate(const TypeDescription& type, void* self, ReadContext& context) {
  try {
    type.Validate(self);
  } catch (const ContentError&) {
    throw;
  } catch (const ContentCheckError& e) {
    throw ContentError(context.File(), context.JsonPath() + e.JsonPath(), e.Detail());
  } catch (const std::exception& e) {
    context.Fail("OnCheckContent of " + type.Name() + " failed: " + e.what());
  }
}
}  // namespace

void TypeDescription::ReadRecord(void* self, const Json& json, ReadContext& context) const {
  if (!json.is_object()) context.FailExpected("an object of " + name_ + " fields", json);
  if (auto it = json.find("$type"); it != json.end()) {
    auto scope = context.Key("$type");
    // The storage is exactly this type, so a subclass name is refused too. The is_string test
    // comes first because get_ref throws on a value of another kind.
    if (!it->is_string() || it->get_ref<const std::string&>() != name_)
      context.Fail("this value holds a " + name_ + ", found \"$type\": " + it->dump());
  }
  ReadFields(self, json, context, true);
  RunRecordValidate(*this, self, context);
}

std::shared_ptr<void> TypeDescription::ReadPolymorphic(const Json& json, ReadContext& context, void** asThis) const {
  *asThis = nullptr;
  if (json.is_null()) return nullptr;
  if (!json.is_object()) context.FailExpected("an object of " + name_ + " fields with its \"$type\"", json);
  const TypeDescription* type = this;
  if (auto it = json.find("$type"); it != json.end()) {
    auto scope = context.Key("$type");
    if (!it->is_string()) context.FailExpected("a type name", *it);
    const auto& typeName = it->get_ref<const std::string&>();
    type = TypeRegistry::Find(typeName);
    if (type == nullptr)
      context.Fail("unknown type '" + typeName + "'" + ContentValues::DidYouMean(typeName, TypeRegistry::Names()));
    // Checked before anything is created, since the final Upcast relies on this type being among
    // the named type's bases.
    if (!type->DerivesFrom(*this)) context.Fail("'" + typeName + "' is not a kind of " + name_);
    if (type->IsAbstract()) context.Fail("'" + typeName + "' is abstract; name one of its concrete kinds");
  } else if (IsAbstract()) {
    context.Fail("expected a \"$type\" naming a kind of " + name_);
  }
  // The holder points at the object of the exact class, while `asThis` may be a different address
  // inside it. The holder owns the record, so an exception from reading or checking frees it.
  std::shared_ptr<void> holder = type->CreateRecord();
  type->ReadFields(holder.get(), json, context, true);
  RunRecordValidate(*type, holder.get(), context);
  *asThis = type->Upcast(holder.get(), *this);
  return holder;
}

Json TypeDescription::WritePolymorphic(const void* mostDerived, std::type_index dynamicType,
                                       const WriteContext& context) const {
  const TypeDescription* type = TypeRegistry::Find(dynamicType);
  if (type == nullptr || !type->DerivesFrom(*this))
    throw InvalidOperationError("A " + name_ + " of the undescribed class " + TypeRegistry::NameOf(dynamicType) +
                                " cannot be written");
  Json out = Json::object();
  // Left out when the class is this one, matching ReadPolymorphic, which falls back to this type
  // when there is no "$type".
  if (type != this) out["$type"] = type->Name();
  Json fields = type->WriteFields(mostDerived, context);
  for (auto& [key, value] : fields.items()) out[key] = std::move(value);
  return out;
}

const FieldDescription& TypeDescription::RequireField(std::string_view field) const {
  const FieldDescription* f = FindField(field);
  // No content file is involved, so the type's name takes the file's place in the error.
  if (f == nullptr)
    throw ContentError(name_, "/" + std::string(field),
                       "unknown field '" + std::string(field) + "' of " + name_ + ContentValues::DidYouMean(field, fieldNames_));
  return *f;
}

namespace {
// Null when the component has no node; a node without a parent is its own top.
const SceneNode* TopOf(const Component& component) {
  const SceneNode* n = component.Node();
  while (n != nullptr && n->Parent() != nullptr) n = n->Parent();
  return n;
}
}  // namespace

Json TypeDescription::GetField(const Component& component, std::string_view field) const {
  const FieldDescription& f = RequireField(field);
  const void* self = SelfOf(component);
  if (self == nullptr) throw InvalidCastError("The component is not a " + name_);
  return f.Write(Upcast(self, f.Owner()), WriteContext(TopOf(component), component.Node()));
}

void TypeDescription::SetField(Component& component, std::string_view field, const Json& value) const {
  const FieldDescription& f = RequireField(field);
  void* self = SelfOf(component);
  if (self == nullptr) throw InvalidCastError("The component is not a " + name_);
  // As in RequireField, the type name stands where a file would, and the path is the field's name.
  ReadContext context(name_, "/" + std::string(field));
  SceneNode* top = const_cast<SceneNode*>(TopOf(component));
  context.SetTree(top, component.Node());
  f.Assign(Upcast(self, f.Owner()), value, context);
}

Json TypeDescription::GetFields(const Component& component) const {
  const void* self = SelfOf(component);
  if (self == nullptr) throw InvalidCastError("The component is not a " + name_);
  return WriteFields(self, WriteContext(TopOf(component), component.Node()));
}

}  // namespace Engine
