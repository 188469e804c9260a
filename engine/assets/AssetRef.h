#pragma once
// AssetRef<T>: a field's reference to another asset by path — a Template or a config record
// type — with the loaded object. Content writes the path relative to assets/ ("Configs/Levels");
// "" or null is none; a template may also be written inline as an object. The reference keeps
// its asset loaded for as long as it lives.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/assets/AssetLinker.h"
#include "engine/assets/Assets.h"
#include "engine/assets/FieldTraits.h"
#include "engine/assets/Template.h"
#include "engine/core/Errors.h"

namespace Engine {

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::nullptr_t) {}
  explicit AssetRef(std::shared_ptr<const T> asset, std::string path = {}) : path_(std::move(path)), strong_(std::move(asset)) {}
  // A reference back to an asset that was still loading (a cycle): it does not keep the asset
  // alive, and loads it again if it has gone meanwhile.
  static AssetRef Weak(std::string path, std::weak_ptr<const T> target) {
    AssetRef ref;
    ref.path_ = std::move(path);
    ref.weak_ = std::move(target);
    return ref;
  }

  // The asset path; empty for none and for an inline asset.
  const std::string& Path() const { return path_; }
  bool IsInline() const { return path_.empty() && strong_ != nullptr; }

  // The asset, or nullptr for none.
  const T* Get() const { return Shared().get(); }
  std::shared_ptr<const T> Shared() const {
    if (strong_ || path_.empty()) return strong_;
    if (auto alive = weak_.lock()) return alive;
    auto reloaded = Assets::Load<T>(path_);
    weak_ = reloaded;
    return reloaded;
  }
  explicit operator bool() const { return strong_ != nullptr || !path_.empty(); }
  const T* operator->() const { return &operator*(); }
  const T& operator*() const {
    const T* asset = Get();
    if (asset == nullptr) throw NullReferenceError("The asset reference is not set");
    return *asset;
  }
  void Reset() { *this = AssetRef(); }

 private:
  std::string path_;
  std::shared_ptr<const T> strong_;
  mutable std::weak_ptr<const T> weak_;
};

template <class T>
struct FieldTraits<AssetRef<T>> {
  static constexpr FieldKind KIND = FieldKind::AssetRef;
  static constexpr bool IS_TEMPLATE = std::is_same_v<T, Template>;
  static const TypeDescription* Record() {
    if constexpr (Reflected<T>)
      return &DescriptionOf<T>();
    else
      return nullptr;
  }
  static std::string TypeName() { return "AssetRef<" + (IS_TEMPLATE ? std::string("Template") : TypeRegistry::NameOf(typeid(T))) + ">"; }
  // `known`: set when the asset came from the context's dependencies (linked before).
  static void Read(AssetRef<T>& v, const Json& j, ReadContext& c, bool* known = nullptr) {
    if constexpr (Reflected<T>) DescriptionOf<T>();  // the loader tells records by their descriptions
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) return v.Reset();
    if (j.is_string()) {
      AssetDependencies::Link link = AssetLinker::LinkPath(typeid(T), j.get_ref<const std::string&>(), c);
      if (known != nullptr) *known = link.known;
      if (link.strong)
        v = AssetRef<T>(std::static_pointer_cast<const T>(link.strong), link.path);
      else
        v = AssetRef<T>::Weak(link.path, std::static_pointer_cast<const T>(link.weak.lock()));
      return;
    }
    if constexpr (IS_TEMPLATE) {
      if (j.is_object()) {
        AssetDependencies::Link link = AssetLinker::LinkInlineTemplate(j, c);
        if (known != nullptr) *known = link.known;
        v = AssetRef<T>(std::static_pointer_cast<const T>(link.strong));
        return;
      }
      c.FailExpected("a template path or an inline template", j);
    } else {
      c.FailExpected("the path of " + ContentValues::Article(TypeRegistry::NameOf(typeid(T))) + " asset", j);
    }
  }
  static Json Write(const AssetRef<T>& v, const WriteContext&) {
    if (!v.Path().empty()) return v.Path();
    if constexpr (IS_TEMPLATE)
      if (const Template* t = v.Get()) return t->Source();
    return nullptr;
  }
};

}  // namespace Engine
