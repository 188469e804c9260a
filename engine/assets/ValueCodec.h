/*
 * Adapts the static functions of a traits class to the virtual IValueCodec interface, so that
 * callers holding only a void pointer can read and write a value. The pointer must address a live
 * V, since each call casts it back unchecked. The codec has no state of its own, which lets
 * CodecOf share one instance per pair of V and Traits.
 */
#pragma once
// ValueCodec<V, Traits>: the IValueCodec of a C++ type, built from its FieldTraits. One shared
// instance per type: CodecOf<V>().
#include "engine/assets/FieldTraits.h"
#include "engine/assets/IValueCodec.h"

namespace Engine {

template <class V, class Traits>
class ValueCodec final : public IValueCodec {
 public:
  FieldKind Kind() const override { return Traits::KIND; }
  std::string TypeName() const override { return Traits::TypeName(); }
  void Read(void* value, const Json& json, ReadContext& context) const override {
    Traits::Read(*static_cast<V*>(value), json, context);
  }
  void Assign(void* value, const Json& json, ReadContext& context) const override {
    // Reading into a copy leaves the target unchanged if Traits::Read throws; Read above works on
    // the target directly and gives no such guarantee.
    V copy = *static_cast<V*>(value);
    Traits::Read(copy, json, context);
    *static_cast<V*>(value) = std::move(copy);
  }
  Json Write(const void* value, const WriteContext& context) const override {
    return Traits::Write(*static_cast<const V*>(value), context);
  }
  const IValueCodec* Element() const override {
    // Traits may omit this member: the check is made at compile time, and a type without it
    // reports nullptr.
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
  static const ValueCodec<V, Traits> codec;
  return codec;
}

}  // namespace Engine
