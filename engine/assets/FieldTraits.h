/*
 * Chooses at compile time how a member type is converted to and from JSON. Scalars and math types
 * pass straight to ContentValues, enums and records look up their registered descriptions, and
 * lists apply the traits of their element type, so nested types resolve by recursion. References
 * are resolved through the template tree that the read context knows and are written back as
 * paths. Faults leave as exceptions from the context, and the scopes opened for list items give
 * them their location.
 */
#pragma once
// FieldTraits<V>: how a C++ member type is read from and written to content. The loader deduces
// a field's encoding from its member type through these traits. Each specialisation provides
//   static constexpr FieldKind KIND;
//   static std::string TypeName();
//   static void Read(V& value, const Json& json, ReadContext& context);  // throws ContentError
//   static Json Write(const V& value, const WriteContext& context);
// and, where it applies, Element() (lists), Record() (records), Enum() (enums).
// Another module adds a type by specialising FieldTraits for it (KIND = FieldKind::Custom).
// AssetRef<T> and TemplateRef<T> have their traits next to their classes.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/assets/ContentValues.h"
#include "engine/assets/EnumDescription.h"
#include "engine/assets/IValueCodec.h"
#include "engine/assets/Json.h"
#include "engine/assets/ReadContext.h"
#include "engine/assets/Reflected.h"
#include "engine/assets/TypeDescription.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/WriteContext.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"

namespace Engine {

template <class V>
struct FieldTraits;  // no definition: a member of an unsupported type does not compile

// True when a specialisation with a KIND exists. The list traits demand it of their element type,
// so a list of an unsupported type is itself unsupported.
template <class V>
concept SupportedField = requires { FieldTraits<V>::KIND; };

// Declared ahead because the list traits below call it in Element. The second parameter allows
// traits other than the default for a type, as an int may be a plain number or a layer.
template <class V, class Traits = FieldTraits<V>>
const IValueCodec& CodecOf();

template <>
struct FieldTraits<bool> {
  static constexpr FieldKind KIND = FieldKind::Bool;
  static std::string TypeName() { return "bool"; }
  static void Read(bool& v, const Json& j, ReadContext& c) { v = ContentValues::ReadBool(j, c); }
  static Json Write(bool v, const WriteContext&) { return v; }
};

// bool has its own specialisation above. char has none and so does not compile as a field, while
// int8_t and uint8_t, being signed and unsigned char on common platforms, count as integers.
template <class V>
  requires(std::is_integral_v<V> && !std::is_same_v<V, bool> && !std::is_same_v<V, char>)
struct FieldTraits<V> {
  static constexpr FieldKind KIND = FieldKind::Integer;
  // The name is built from signedness and width: a uint8_t gives "uint" + 1 * 8, so "uint8".
  static std::string TypeName() { return (std::is_signed_v<V> ? "int" : "uint") + std::to_string(sizeof(V) * 8); }
  // The limits of V are the allowed range, so the cast back to V loses nothing: an int8_t takes
  // -128..127 and 200 is an error, not a wrapped -56.
  static void Read(V& v, const Json& j, ReadContext& c) {
    if constexpr (std::is_signed_v<V>)
      v = static_cast<V>(ContentValues::ReadSigned(j, c, std::numeric_limits<V>::min(), std::numeric_limits<V>::max()));
    else
      v = static_cast<V>(ContentValues::ReadUnsigned(j, c, std::numeric_limits<V>::max()));
  }
  static Json Write(V v, const WriteContext&) { return v; }
};

// An int field with a LayerNumberAttribute: a layer name or number.
struct LayerNumberTraits {
  // FieldTraits<int> already means a plain integer, so this is a struct of its own that has to be
  // named explicitly.
  static constexpr FieldKind KIND = FieldKind::LayerNumber;
  static std::string TypeName() { return "layer"; }
  static void Read(int& v, const Json& j, ReadContext& c) { v = ContentValues::ReadLayerNumber(j, c); }
  static Json Write(int v, const WriteContext&) { return ContentValues::WriteLayerNumber(v); }
};

template <>
struct FieldTraits<float> {
  static constexpr FieldKind KIND = FieldKind::Float;
  static std::string TypeName() { return "float"; }
  static void Read(float& v, const Json& j, ReadContext& c) { v = ContentValues::ReadFloat(j, c); }
  static Json Write(float v, const WriteContext&) { return ContentValues::WriteFloat(v); }
};

// Shares the kind Float with float, and only TypeName tells them apart. It has no float range
// check, so 1e39 is valid here.
template <>
struct FieldTraits<double> {
  static constexpr FieldKind KIND = FieldKind::Float;
  static std::string TypeName() { return "double"; }
  static void Read(double& v, const Json& j, ReadContext& c) { v = ContentValues::ReadDouble(j, c); }
  static Json Write(double v, const WriteContext&) { return ContentValues::WriteDouble(v); }
};

template <>
struct FieldTraits<std::string> {
  static constexpr FieldKind KIND = FieldKind::String;
  static std::string TypeName() { return "string"; }
  static void Read(std::string& v, const Json& j, ReadContext& c) { v = ContentValues::ReadString(j, c); }
  static Json Write(const std::string& v, const WriteContext&) { return v; }
};

template <class E>
  requires std::is_enum_v<E>
struct FieldTraits<E> {
  static constexpr FieldKind KIND = FieldKind::Enum;
  // The description is found by the C++ type on each call, so the enum has to be registered before
  // a field of it is read, written or named.
  static const EnumDescription* Enum() { return &TypeRegistry::GetEnum(typeid(E)); }
  static std::string TypeName() { return Enum()->Name(); }
  // Read returns only registered values, so the cast cannot produce an enum value without a name.
  static void Read(E& v, const Json& j, ReadContext& c) { v = static_cast<E>(Enum()->Read(j, c)); }
  static Json Write(E v, const WriteContext&) { return Enum()->Write(static_cast<int64_t>(v)); }
};

// Defines the traits of a type whose reader and writer are a plain pair of ContentValues
// functions. The type's own spelling becomes its TypeName, and Kind is the bare name of a
// FieldKind value.
#define ENGINE_VALUE_TRAITS(Type, Kind, ReadFn, WriteFn)                                          \
  template <>                                                                                     \
  struct FieldTraits<Type> {                                                                      \
    static constexpr FieldKind KIND = FieldKind::Kind;                                            \
    static std::string TypeName() { return #Type; }                                               \
    static void Read(Type& v, const Json& j, ReadContext& c) { v = ContentValues::ReadFn(j, c); } \
    static Json Write(const Type& v, const WriteContext&) { return ContentValues::WriteFn(v); }   \
  };
// Kinds and types share their names here. Quat is the one whose functions are named differently:
// it goes through the Euler pair, so content holds angles and not the four components.
ENGINE_VALUE_TRAITS(Vec2, Vec2, ReadVec2, WriteVec2)
ENGINE_VALUE_TRAITS(Vec3, Vec3, ReadVec3, WriteVec3)
ENGINE_VALUE_TRAITS(Quat, Quat, ReadEuler, WriteEuler)
ENGINE_VALUE_TRAITS(Rgba, Rgba, ReadRgba, WriteRgba)
ENGINE_VALUE_TRAITS(Box3, Box3, ReadBox3, WriteBox3)
ENGINE_VALUE_TRAITS(Curve, Curve, ReadCurve, WriteCurve)
ENGINE_VALUE_TRAITS(LayerSet, LayerSet, ReadLayerSet, WriteLayerSet)
#undef ENGINE_VALUE_TRAITS

template <SupportedField V>
struct FieldTraits<std::vector<V>> {
  static constexpr FieldKind KIND = FieldKind::List;
  static const IValueCodec* Element() { return &CodecOf<V>(); }
  static std::string TypeName() { return "List<" + FieldTraits<V>::TypeName() + ">"; }
  static void Read(std::vector<V>& v, const Json& j, ReadContext& c) {
    if (!j.is_array()) c.FailExpected("a list", j);
    // The list is built aside and moved in at the end, so a fault in any item leaves the old
    // contents of v untouched. Content replaces the list and does not append to it.
    std::vector<V> out;
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      auto scope = c.Index(i);
      // Each item starts from a fresh value, so nothing of the old list shows through. V must be
      // default constructible for this.
      V element{};
      FieldTraits<V>::Read(element, j[i], c);
      out.push_back(std::move(element));
    }
    v = std::move(out);
  }
  static Json Write(const std::vector<V>& v, const WriteContext& c) {
    Json out = Json::array();
    for (const auto& element : v) out.push_back(FieldTraits<V>::Write(element, c));
    return out;
  }
};

template <SupportedField V, size_t N>
struct FieldTraits<std::array<V, N>> {
  static constexpr FieldKind KIND = FieldKind::List;
  static constexpr int FIXED_LENGTH = static_cast<int>(N);
  static const IValueCodec* Element() { return &CodecOf<V>(); }
  static std::string TypeName() { return "List<" + FieldTraits<V>::TypeName() + ">[" + std::to_string(N) + "]"; }
  static void Read(std::array<V, N>& v, const Json& j, ReadContext& c) {
    if (!j.is_array()) c.FailExpected("a list of " + std::to_string(N) + " items", j);
    // The length is part of the type, so a shorter or longer list is refused instead of being
    // padded or cut.
    if (j.size() != N)
      c.Fail("expected a list of " + std::to_string(N) + " items, found " + std::to_string(j.size()));
    for (size_t i = 0; i < N; ++i) {
      auto scope = c.Index(i);
      // Items are read in place, unlike those of a vector: if item 2 fails, items 0 and 1 already
      // hold their new values.
      FieldTraits<V>::Read(v[i], j[i], c);
    }
  }
  static Json Write(const std::array<V, N>& v, const WriteContext& c) {
    Json out = Json::array();
    for (const auto& element : v) out.push_back(FieldTraits<V>::Write(element, c));
    return out;
  }
};

// A described plain record held by value: an object of its fields.
template <Reflected V>
  requires(!std::is_base_of_v<Component, V>)
struct FieldTraits<V> {
  // The constraint keeps components out: they are not held by value as records but are reached
  // through Ref.
  static constexpr FieldKind KIND = FieldKind::Record;
  static const TypeDescription* Record() { return &DescriptionOf<V>(); }
  static std::string TypeName() { return Record()->Name(); }
  // The object is passed on as an untyped pointer, so the description has to be that of exactly V.
  static void Read(V& v, const Json& j, ReadContext& c) { Record()->ReadRecord(&v, j, c); }
  static Json Write(const V& v, const WriteContext& c) { return Record()->WriteFields(&v, c); }
};

// A record of a described base class, of whichever derived class the JSON names in "$type".
template <Reflected B>
  requires(!std::is_base_of_v<Component, B>)
struct FieldTraits<std::shared_ptr<B>> {
  static constexpr FieldKind KIND = FieldKind::PolymorphicRecord;
  static const TypeDescription* Record() { return &DescriptionOf<B>(); }
  static std::string TypeName() { return Record()->Name() + "*"; }
  static void Read(std::shared_ptr<B>& v, const Json& j, ReadContext& c) {
    void* asBase = nullptr;
    // The holder owns the object as the class that was created, while asBase receives the address
    // of its B part. The two addresses can differ, for instance under multiple inheritance.
    std::shared_ptr<void> holder = Record()->ReadPolymorphic(j, c, &asBase);
    // The aliasing constructor shares ownership with the holder but points to the B part, so the
    // object is still destroyed as the class it was created as. A null holder gives a null
    // pointer.
    v = holder ? std::shared_ptr<B>(holder, static_cast<B*>(asBase)) : nullptr;
  }
  static Json Write(const std::shared_ptr<B>& v, const WriteContext& c) {
    if (!v) return nullptr;
    // dynamic_cast to const void* gives the start of the most derived object, which fits the
    // dynamic type from typeid(*v); a B pointer might point into its middle. Without virtual
    // functions neither is available, so the object is written as a B.
    if constexpr (std::is_polymorphic_v<B>)
      return Record()->WritePolymorphic(dynamic_cast<const void*>(v.get()), typeid(*v), c);
    else
      return Record()->WritePolymorphic(v.get(), typeid(B), c);
  }
};

template <Reflected B>
  requires(!std::is_base_of_v<Component, B>)
struct FieldTraits<std::shared_ptr<const B>> {
  static constexpr FieldKind KIND = FieldKind::PolymorphicRecord;
  static const TypeDescription* Record() { return FieldTraits<std::shared_ptr<B>>::Record(); }
  static std::string TypeName() { return FieldTraits<std::shared_ptr<B>>::TypeName(); }
  // Reads through the traits of the mutable pointer and adds const on the move, so both pointer
  // types share one encoding.
  static void Read(std::shared_ptr<const B>& v, const Json& j, ReadContext& c) {
    std::shared_ptr<B> mutableValue;
    FieldTraits<std::shared_ptr<B>>::Read(mutableValue, j, c);
    v = std::move(mutableValue);
  }
  static Json Write(const std::shared_ptr<const B>& v, const WriteContext& c) {
    // The const is cast away only to fit the parameter type of the other traits.
    return FieldTraits<std::shared_ptr<B>>::Write(std::const_pointer_cast<B>(v), c);
  }
};

// A node of the same template by path, or the first T on that node.
template <class T>
struct FieldTraits<Ref<T>> {
  static constexpr bool IS_NODE = std::is_same_v<T, SceneNode>;
  static constexpr FieldKind KIND = IS_NODE ? FieldKind::NodeRef : FieldKind::ComponentRef;
  static std::string TypeName() { return "Ref<" + TypeRegistry::NameOf(typeid(T)) + ">"; }
  static void Read(Ref<T>& v, const Json& j, ReadContext& c) {
    // Null and an empty path both clear the reference, so neither needs a tree.
    if (j.is_null()) return v.Reset();
    if (!j.is_string()) c.FailExpected("a node path", j);
    const auto& path = j.get_ref<const std::string&>();
    if (path.empty()) return v.Reset();
    // Asked before the lookup, so content outside a template gets this message and not one about a
    // node that was not found.
    if (!c.InTree()) c.Fail("a reference to a node ('" + path + "') can only be written inside a template");
    SceneNode* node = c.FindNode(path);
    if (node == nullptr) c.Fail("no node at '" + path + "' in this template");
    if constexpr (IS_NODE) {
      v = node;
    } else {
      // The component must already be on the node when the reference is read; otherwise the read
      // fails.
      T* target = node->GetComponent<T>();
      if (target == nullptr) c.Fail("the node at '" + path + "' has no " + TypeRegistry::NameOf(typeid(T)));
      v = target;
    }
  }
  static Json Write(const Ref<T>& v, const WriteContext& c) {
    T* target = v.Get();
    if (target == nullptr) return nullptr;
    // T may be the node type, a component class, or another class such as an interface that
    // components implement. In the last case a dynamic_cast looks for the Component part of the
    // object, and a target without one is written as null.
    const SceneNode* node;
    if constexpr (IS_NODE)
      node = target;
    else if constexpr (std::is_base_of_v<Component, T>)
      node = target->Node();
    else if (auto* component = dynamic_cast<const Component*>(target))
      node = component->Node();
    else
      return nullptr;
    std::string path = c.PathOf(node);
    // An empty path becomes null, which Read takes as a cleared reference.
    return path.empty() ? Json() : Json(path);
  }
};

}  // namespace Engine

#include "engine/assets/TypeBuilder.h"
#include "engine/assets/ValueCodec.h"
