#pragma once
// The checks a field's attributes add to its reading (see NumberRange, AssetPathAttribute), and
// the codec that runs them: CheckedCodec<M> reads through the member type's own codec, then
// checks the value it read, at the JSON path of the value (of the element, for lists).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/AssetPathAttribute.h"
#include "engine/assets/IValueCodec.h"
#include "engine/assets/NumberRange.h"
#include "engine/assets/ReadContext.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace Engine {

namespace FieldChecks {

template <class M>
struct IsList : std::false_type {};
template <class V>
struct IsList<std::vector<V>> : std::true_type {};
template <class V, size_t N>
struct IsList<std::array<V, N>> : std::true_type {};

// The member types a NumberRange can go on.
template <class M>
constexpr bool HoldsNumbers() {
  if constexpr (std::is_arithmetic_v<M>)
    return !std::is_same_v<M, bool>;
  else if constexpr (std::is_same_v<M, Vec2> || std::is_same_v<M, Vec3>)
    return true;
  else if constexpr (IsList<M>::value)
    return HoldsNumbers<typename M::value_type>();
  else
    return false;
}

// "expected a number more than 0, found 0" when `value` lies outside `range`.
void CheckNumber(double value, const NumberRange& range, const ReadContext& context);
// The asset path rules (AssetPath::Normalize) on a string that may be empty.
void CheckAssetPath(const std::string& path, const ReadContext& context);

template <class M>
void CheckNumbers(const M& value, const NumberRange& range, ReadContext& context) {
  if constexpr (std::is_arithmetic_v<M>) {
    CheckNumber(static_cast<double>(value), range, context);
  } else if constexpr (std::is_same_v<M, Vec2>) {
    CheckNumber(value.x, range, context);
    CheckNumber(value.y, range, context);
  } else if constexpr (std::is_same_v<M, Vec3>) {
    CheckNumber(value.x, range, context);
    CheckNumber(value.y, range, context);
    CheckNumber(value.z, range, context);
  } else {
    for (size_t i = 0; i < value.size(); ++i) {
      auto scope = context.Index(i);
      CheckNumbers(value[i], range, context);
    }
  }
}

}  // namespace FieldChecks

template <class M>
class CheckedCodec final : public IValueCodec {
 public:
  using Check = std::function<void(const M&, ReadContext&)>;
  CheckedCodec(const IValueCodec& inner, std::vector<Check> checks) : inner_(inner), checks_(std::move(checks)) {}

  FieldKind Kind() const override { return inner_.Kind(); }
  std::string TypeName() const override { return inner_.TypeName(); }
  void Read(void* value, const Json& json, ReadContext& context) const override {
    inner_.Read(value, json, context);
    RunChecks(*static_cast<const M*>(value), context);
  }
  void Assign(void* value, const Json& json, ReadContext& context) const override {
    M copy = *static_cast<M*>(value);
    inner_.Read(&copy, json, context);
    RunChecks(copy, context);
    *static_cast<M*>(value) = std::move(copy);
  }
  Json Write(const void* value, const WriteContext& context) const override { return inner_.Write(value, context); }
  // The checks passed when the value copied from was read.
  bool CopyMatchesRead(const Json& json) const override { return inner_.CopyMatchesRead(json); }
  void Copy(void* to, const void* from) const override { inner_.Copy(to, from); }
  const IValueCodec* Element() const override { return inner_.Element(); }
  int FixedLength() const override { return inner_.FixedLength(); }
  const TypeDescription* Record() const override { return inner_.Record(); }
  const EnumDescription* Enum() const override { return inner_.Enum(); }

 private:
  void RunChecks(const M& value, ReadContext& context) const {
    for (const Check& check : checks_) check(value, context);
  }

  const IValueCodec& inner_;
  std::vector<Check> checks_;
};

}  // namespace Engine
