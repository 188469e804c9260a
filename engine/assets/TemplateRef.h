#pragma once
// TemplateRef<T>: a reference to a template whose root node carries a T (a "CrossbowView
// template"); loading checks that it does. Instantiate gives the new root's T.
#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/assets/ContentError.h"
#include "engine/core/SceneNode.h"

namespace Engine {

template <class T>
class TemplateRef {
 public:
  TemplateRef() = default;
  TemplateRef(std::nullptr_t) {}
  explicit TemplateRef(AssetRef<Template> asset) : asset_(std::move(asset)) {}

  const AssetRef<Template>& Asset() const { return asset_; }
  const std::string& Path() const { return asset_.Path(); }
  const Template* Get() const { return asset_.Get(); }
  explicit operator bool() const { return static_cast<bool>(asset_); }
  const Template* operator->() const { return asset_.operator->(); }
  const Template& operator*() const { return *asset_; }

  // A new instance (see Template::Instantiate) and its root's T.
  T* Instantiate(const Vec3& position, const Quat& rotation, SceneNode* parent = nullptr) const {
    return RootComponent(asset_->Instantiate(position, rotation, parent));
  }
  T* Instantiate(SceneNode* parent = nullptr) const { return RootComponent(asset_->Instantiate(parent)); }

 private:
  static T* RootComponent(SceneNode* root) { return root->GetComponent<T>(); }
  AssetRef<Template> asset_;
};

template <class T>
struct FieldTraits<TemplateRef<T>> {
  static constexpr FieldKind KIND = FieldKind::AssetRef;
  static const TypeDescription* Record() { return nullptr; }
  static std::string TypeName() { return "TemplateRef<" + TypeRegistry::NameOf(typeid(T)) + ">"; }
  static void Read(TemplateRef<T>& v, const Json& j, ReadContext& c) {
    AssetRef<Template> asset;
    bool known = false;
    FieldTraits<AssetRef<Template>>::Read(asset, j, c, &known);
    // A template linked before (an instance of a checked template) was checked then.
    if (asset && !known) {
      std::string detail = "expected a template whose root node has " + ContentValues::Article(TypeRegistry::NameOf(typeid(T))) + ", '" +
                           (asset.Path().empty() ? std::string("the inline template") : asset.Path()) + "' has none";
      auto check = [weak = std::weak_ptr<const Template>(asset.Shared()), file = c.File(), path = c.JsonPath(), detail] {
        auto target = weak.lock();
        if (target && !target->RootHas<T>()) throw ContentError(file, path, detail);
      };
      // A template still loading (a cycle) has no root yet: it is checked once its load is done.
      AssetLinker::AfterLoad(check);
    }
    v = TemplateRef<T>(std::move(asset));
  }
  static Json Write(const TemplateRef<T>& v, const WriteContext& c) { return FieldTraits<AssetRef<Template>>::Write(v.Asset(), c); }
};

}  // namespace Engine
