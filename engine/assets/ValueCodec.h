/*
 * Bridges compile-time traits to a runtime interface: callers hold an untyped pointer and an
 * IValueCodec, and the overrides cast that pointer back to V and forward to Traits. The pointer
 * must therefore really point to a V, since nothing here checks it. Optional traits members are
 * detected with requires, so a traits class that lacks one still compiles and yields a neutral
 * answer.
 */
#pragma once
// ValueCodec<V, Traits>: the IValueCodec of a C++ type, built from its FieldTraits. One shared
// instance per type: CodecOf<V>().
#include <type_traits>

#include "engine/assets/FieldTraits.h"
#include "engine/assets/IValueCodec.h"
#include "engine/assets/TypeDescription.h"

namespace Engine {

template <class V, class Traits>
class ValueCodec final : public IValueCodec {
 public:
  FieldKind Kind() const override { return Traits::KIND; }
  std::string TypeName() const override { return Traits::TypeName(); }
  void Read(void* value, const Json& json, ReadContext& context) const override {
    Traits::Read(*static_cast<V*>(value), json, context);
  }
  // Reads into a copy, so when Read throws, the target keeps its old value whole. Whatever Read
  // leaves untouched also keeps its present value.
  void Assign(void* value, const Json& json, ReadContext& context) const override {
    V copy = *static_cast<V*>(value);
    Traits::Read(copy, json, context);
    *static_cast<V*>(value) = std::move(copy);
  }
  Json Write(const void* value, const WriteContext& context) const override {
    return Traits::Write(*static_cast<const V*>(value), context);
  }
  // Tells whether Copy from a value already read gives the same as reading this JSON again. An
  // answer from the traits takes precedence over the one by kind.
  bool CopyMatchesRead(const Json& json) const override {
    if constexpr (!std::is_copy_assignable_v<V>) {
      return false;
    } else if constexpr (requires { Traits::CopyMatchesRead(json); }) {
      return Traits::CopyMatchesRead(json);
    } else {
      switch (Traits::KIND) {
        case FieldKind::Bool:
        case FieldKind::Integer:
        case FieldKind::Float:
        case FieldKind::String:
        case FieldKind::Enum:
        case FieldKind::LayerNumber:
        case FieldKind::LayerSet:
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::Quat:
        case FieldKind::Rgba:
        case FieldKind::Box3:
        case FieldKind::Curve: return true;
        case FieldKind::List: {
          if (!json.is_array() || Element() == nullptr) return false;
          // One item that has to be read afresh spoils the whole list; an empty array passes.
          for (const Json& item : json)
            if (!Element()->CopyMatchesRead(item)) return false;
          return true;
        }
        case FieldKind::Record: return Record() != nullptr && Record()->CopyMatchesRead(json);
        // By path the asset is the loaded one either way; an inline asset is made by each read.
        case FieldKind::AssetRef: return !json.is_object();
        case FieldKind::NodeRef:
        case FieldKind::ComponentRef:
        case FieldKind::PolymorphicRecord:
        case FieldKind::Custom: return false;
      }
      return false;
    }
  }
  // Does nothing for a type without copy assignment; CopyMatchesRead answers false for those.
  void Copy(void* to, const void* from) const override {
    if constexpr (std::is_copy_assignable_v<V>) *static_cast<V*>(to) = *static_cast<const V*>(from);
  }
  const IValueCodec* Element() const override {
    if constexpr (requires { Traits::Element(); })
      return Traits::Element();
    else
      return nullptr;
  }
  int FixedLength() const override {
    if constexpr (requires { Traits::FIXED_LENGTH; })
      return Traits::FIXED_LENGTH;
    else
      return -1;
  }
  const TypeDescription* Record() const override {
    if constexpr (requires { Traits::Record(); })
      return Traits::Record();
    else
      return nullptr;
  }
  const EnumDescription* Enum() const override {
    if constexpr (requires { Traits::Enum(); })
      return Traits::Enum();
    else
      return nullptr;
  }
};

template <class V, class Traits>
const IValueCodec& CodecOf() {
  // Built on the first call, and the reference stays valid until static destruction.
  static const ValueCodec<V, Traits> codec;
  return codec;
}

}  // namespace Engine
