#pragma once
// TypeBuilder<T>: what a describing function (ENGINE_REFLECT) uses to name T's base and fields.
// Constructing one also gives the description its factory (for a concrete, default-constructible
// T) and, for records, the public OnCheckContent() when T has one.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/AssetPathAttribute.h"
#include "engine/assets/EnumDescription.h"
#include "engine/assets/FieldChecks.h"
#include "engine/assets/FieldDescription.h"
#include "engine/assets/FieldTraits.h"
#include "engine/assets/LayerNumberAttribute.h"
#include "engine/assets/NumberRange.h"
#include "engine/assets/Reflected.h"
#include "engine/assets/TypeDescription.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/ValueCodec.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeDescription& description) : d_(description) {
    constexpr bool concrete = !std::is_abstract_v<T> && std::is_default_constructible_v<T>;
    d_.isComponent_ = std::is_base_of_v<Component, T>;
    if constexpr (std::is_base_of_v<Component, T>) {
      d_.selfOfComponent_ = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
      if constexpr (concrete) d_.createComponent_ = []() -> std::unique_ptr<Component> { return Component::Make<T>(); };
    } else {
      if constexpr (concrete) d_.createRecord_ = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
      if constexpr (requires(T& t) { t.OnCheckContent(); })
        d_.validate_ = [](void* self) { static_cast<T*>(self)->OnCheckContent(); };
    }
  }

  // The described base class: its fields come first and content may name T where a B is asked.
  template <Reflected B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>() names a base class of the type");
    d_.base_ = &DescriptionOf<B>();
    d_.upcast_ = [](void* self) -> void* { return static_cast<B*>(static_cast<T*>(self)); };
    return *this;
  }

  // A field under its content name; the encoding follows the member's type. Attributes are
  // PropertyAttribute objects; a LayerNumberAttribute (or subclass) makes an int a layer, a
  // NumberRange bounds a number field (or each number of a vector or list field), an
  // AssetPathAttribute keeps a string path inside the assets directory.
  template <class M, class C, class... A>
  TypeBuilder& Field(std::string name, M C::*member, A&&... attributes) {
    static_assert(std::is_base_of_v<C, T>, "the member belongs to another class");
    static_assert((std::is_base_of_v<PropertyAttribute, std::decay_t<A>> && ...),
                  "field attributes derive from Engine::PropertyAttribute");
    constexpr bool isLayer = (std::is_base_of_v<LayerNumberAttribute, std::decay_t<A>> || ...);
    static_assert(!isLayer || std::is_same_v<M, int>, "a LayerNumberAttribute goes on an int field");
    static_assert(isLayer || SupportedField<M>, "the field's type has no Engine::FieldTraits");
    constexpr bool hasRange = (std::is_base_of_v<NumberRange, std::decay_t<A>> || ...);
    static_assert(!hasRange || FieldChecks::HoldsNumbers<M>(),
                  "a NumberRange goes on a number field, a Vec2 / Vec3 field or a list of those");
    constexpr bool isPath = (std::is_base_of_v<AssetPathAttribute, std::decay_t<A>> || ...);
    static_assert(!isPath || std::is_same_v<M, std::string>, "an AssetPathAttribute goes on a string field");
    const IValueCodec* codec;
    if constexpr (isLayer)
      codec = &CodecOf<int, LayerNumberTraits>();
    else
      codec = &CodecOf<M>();
    std::vector<typename CheckedCodec<M>::Check> checks;
    (AddCheck<M>(checks, attributes), ...);
    std::vector<std::shared_ptr<const PropertyAttribute>> list{
        std::make_shared<const std::decay_t<A>>(std::forward<A>(attributes))...};
    M T::*own = member;
    auto accessor = std::make_unique<MemberAccessor<T, M>>(own);
    if (checks.empty())
      d_.AddField(FieldDescription(std::move(name), *codec, std::move(accessor), std::move(list)));
    else
      d_.AddField(FieldDescription(std::move(name), std::make_shared<const CheckedCodec<M>>(*codec, std::move(checks)),
                                   std::move(accessor), std::move(list)));
    return *this;
  }

 private:
  template <class M, class A>
  static void AddCheck(std::vector<typename CheckedCodec<M>::Check>& checks, const A& attribute) {
    if constexpr (std::is_base_of_v<NumberRange, A>) {
      if constexpr (FieldChecks::HoldsNumbers<M>()) {
        NumberRange range = attribute;
        checks.push_back([range](const M& value, ReadContext& context) { FieldChecks::CheckNumbers(value, range, context); });
      }
    } else if constexpr (std::is_base_of_v<AssetPathAttribute, A>) {
      if constexpr (std::is_same_v<M, std::string>)
        checks.push_back([](const M& value, ReadContext& context) { FieldChecks::CheckAssetPath(value, context); });
    }
  }

  TypeDescription& d_;
};

// Describes T now (when it is not yet) and registers it. `rename`: the name is the one T's
// registrar chose, which wins over a name made up on first use.
template <Reflected T>
TypeDescription& DescribeType(std::string name, bool rename) {
  if (TypeRegistry::Find<T>() == nullptr) {
    auto description = std::make_unique<TypeDescription>(std::move(name), typeid(T));
    TypeBuilder<T> builder(*description);
    EngineDescribe(builder);
    description->Finish();
    return TypeRegistry::Add(std::move(description), rename);
  }
  return TypeRegistry::Add(std::make_unique<TypeDescription>(std::move(name), typeid(T)), rename);
}

template <Reflected T>
const TypeDescription& DescriptionOf() {
  static const TypeDescription* description = [] {
    if (const TypeDescription* found = TypeRegistry::Find<T>()) return found;
    return static_cast<const TypeDescription*>(
        &DescribeType<T>(TypeRegistry::ShortName(DemangleTypeName(typeid(T).name())), false));
  }();
  return *description;
}

// The static registration object ENGINE_REFLECT places in a .cpp.
template <Reflected T>
class TypeRegistrar {
 public:
  explicit TypeRegistrar(std::string_view name) { DescribeType<T>(std::string(name), true); }
};

template <class E>
  requires std::is_enum_v<E>
class EnumRegistrar {
 public:
  EnumRegistrar(std::string_view name, std::initializer_list<std::pair<E, const char*>> values) {
    std::vector<std::pair<int64_t, std::string>> list;
    for (const auto& [value, valueName] : values) list.emplace_back(static_cast<int64_t>(value), valueName);
    TypeRegistry::AddEnum(std::make_unique<EnumDescription>(std::string(name), typeid(E), std::move(list)));
  }
};

}  // namespace Engine
