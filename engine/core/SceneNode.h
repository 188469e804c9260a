#pragma once
// SceneNode: a node of the scene tree. The world owns the root nodes, nodes own their children
// and components. Transforms are local (position, rotation, scale relative to the parent) with
// the world values computed on demand and cached.
//
// Moving a node touches that node only: every local change takes a new stamp from one counter,
// and a node's world values are those of the newest stamp among it and its ancestors. A read
// walks up to the root, comparing stamps, and recomputes only the nodes whose cache is older;
// a node nobody reads (a bolt's meshes in a headless run) is never recomputed.
//
// The cached world matrix is kept as its three upper rows (the fourth is always 0 0 0 1), and the
// world rotation only once it is asked for. A node whose own rotation is none and scale is one
// under a parent whose world transform is none (a bolt under the bullets root) takes the short
// ways: its world matrix is its position, and a Translate moves it in local space directly.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace Engine {

class World;
class SceneNode;

// The children of a node, or the world's roots, in sibling order. Each node knows its slot, so
// taking one out is constant time whatever the count (a bullets root holds thousands): the slot
// is left empty, and the gaps are closed when the list is next read in order, or once they are
// more than half of it. The last slot is never a gap.
class ChildList {
 public:
  void Add(SceneNode* node);
  void Remove(SceneNode* node);
  // The nodes in order, gaps closed.
  const std::vector<SceneNode*>& Nodes() const;
  int Count() const { return static_cast<int>(slots_.size() - gaps_); }
  bool Empty() const { return slots_.empty(); }
  SceneNode* Back() const { return slots_.empty() ? nullptr : slots_.back(); }
  // Calls f for each node in order, by slot: nodes added meanwhile are reached too.
  template <class F>
  void ForEach(F&& f) const {
    for (size_t i = 0; i < slots_.size(); ++i)
      if (SceneNode* n = slots_[i]) f(n);
  }
  // The node's place among the others (gaps closed).
  int IndexOf(const SceneNode* node) const;
  // Moves the node to `index` (clamped) among the others.
  void Move(SceneNode* node, int index);

 private:
  void Close() const;

  mutable std::vector<SceneNode*> slots_;
  mutable size_t gaps_ = 0;
};

class SceneNode final : public Object {
 public:
  ~SceneNode() override;

  // --- identity and tree ---
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  World* GetWorld() const { return world_; }
  SceneNode* Parent() const { return parent_; }
  int ChildCount() const { return children_.Count(); }
  SceneNode* GetChild(int index) const;
  const std::vector<SceneNode*>& Children() const { return children_.Nodes(); }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  // Moves the node under `parent` (nullptr: to the world's roots), keeping its world position,
  // rotation and scale when worldPositionStays.
  void SetParent(SceneNode* parent, bool worldPositionStays = true);
  bool IsChildOf(const SceneNode* ancestor) const;
  // A descendant by relative path ("Body/Head"); nullptr when there is none.
  SceneNode* Find(std::string_view path) const;
  SceneNode* Root();

  // --- active state ---
  bool ActiveSelf() const { return activeSelf_; }
  bool IsActiveInTree() const { return activeInTree_; }
  void SetActive(bool active);
  // True once Destroy has been asked for this node or an ancestor.
  bool IsDestroyQueued() const;

  int Layer() const { return layer_; }
  void SetLayer(int layer);

  // --- local transform ---
  const Vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p);
  const Quat& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& r);
  Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Quat::Euler(degrees)); }
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s);

  // --- world transform ---
  Vec3 Position() const;
  void SetPosition(const Vec3& p);
  Quat Rotation() const;
  void SetRotation(const Quat& r);
  void SetPositionAndRotation(const Vec3& p, const Quat& r);
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(Quat::Euler(degrees)); }
  // Product of the local scales from the root down (skew ignored).
  Vec3 WorldScale() const;
  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }
  // Turns the node so that its forward axis points along `direction`.
  void SetForward(const Vec3& direction) { SetRotation(Quat::Facing(direction)); }
  void LookAt(const Vec3& target, const Vec3& up = Vec3::Up());
  // SetPosition(Position() + delta).
  void Translate(const Vec3& delta) {
    // The common case of a bolt, under a root with no transform whose cache is current: the
    // local position is the world position (TranslateElsewhere checks the same for any parent).
    const SceneNode* p = parent_;
    if (p != nullptr && p->parent_ == nullptr && p->cachedStamp_ == p->localStamp_ && p->worldKind_ == WorldKind::None) {
      localPosition_ = localPosition_ + delta;
      localStamp_ = ++transformStamps_;
      return;
    }
    TranslateElsewhere(delta);
  }

  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return Rotation().Inverse() * d; }
  Vec3 TransformVector(const Vec3& v) const { return LocalToWorld().TransformVector(v); }
  // Grows whenever the world transform of this node may have changed (its own or an ancestor's
  // local transform was set, or it moved to another parent).
  uint64_t TransformVersion() const;

  // --- components ---
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto component = Component::Make<T>(std::forward<A>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
  }
  // Adds a component made elsewhere (the template loader); the node takes ownership.
  Component* AttachComponent(std::unique_ptr<Component> component);
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  Component* GetComponentAt(int index) const { return components_[index].get(); }
  // Whether one of its components has an OnOverlapStay of its own (Component::HearsTriggerStay):
  // the physics step skips stays for pairs whose nodes have none.
  bool HearsTriggerStay() const { return triggerStayHearers_ > 0; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = Component::As<T>(c.get()); t != nullptr && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = Component::As<T>(c.get()); t != nullptr && !c->destroyed_) out.push_back(t);
    return out;
  }
  // This node first, then its descendants depth first; inactive nodes only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInTree_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    T* found = nullptr;
    children_.ForEach([&](SceneNode* child) {
      if (found == nullptr) found = child->GetComponentInChildren<T>(includeInactive);
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachComponentInChildren<T>(includeInactive, [&out](T* t) { out.push_back(t); });
    return out;
  }
  // The same walk without a list: f(T*) for each, this node first.
  template <class T, class F>
  void ForEachComponentInChildren(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInTree_) return;
    for (const auto& c : components_)
      if (auto* t = Component::As<T>(c.get()); t != nullptr && !c->destroyed_) f(t);
    children_.ForEach([&](SceneNode* child) { child->ForEachComponentInChildren<T>(includeInactive, f); });
  }
  // This node first, then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const SceneNode* n = this; n != nullptr; n = n->parent_) {
      if (!includeInactive && !n->activeInTree_) continue;
      if (T* t = n->GetComponent<T>()) return t;
    }
    return nullptr;
  }

 private:
  friend class World;
  SceneNode(World* world, std::string name);

  friend class ChildList;
  // The stamps of local transform changes, one counter for every node of every world.
  static inline uint64_t transformStamps_ = 0;
  // A new stamp for this node's local transform.
  void MarkTransformDirty() { localStamp_ = ++transformStamps_; }
  void TranslateElsewhere(const Vec3& delta);
  void UpdateWorldCache() const;
  void RefreshActiveInTree();
  void DetachFromParent();

  // What the cached world matrix is, known from the local transforms up the tree (not from the
  // matrix's values): None and Moved mean every node up to the root has no rotation and a scale
  // of one, so the world rotation is none and the world scale one.
  enum class WorldKind : uint8_t { None, Moved, Any };

  // What a transform read or a move touches comes first, together.
  SceneNode* parent_ = nullptr;
  uint64_t localStamp_;               // when the local transform or the parent last changed
  mutable uint64_t cachedStamp_ = 0;  // the world stamp the cached matrix and scale were made at
  Vec3 localPosition_;
  mutable WorldKind worldKind_ = WorldKind::Any;
  bool activeSelf_ = true;
  bool activeInTree_ = true;
  bool destroyQueued_ = false;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::One();
  // The world matrix's upper three rows, column by column (toWorld_[col * 3 + row]).
  mutable float toWorld_[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  mutable Vec3 worldScale_ = Vec3::One();
  int layer_ = 0;
  mutable uint64_t rotationStamp_ = 0;  // the world stamp worldRotation_ was made at
  mutable Quat worldRotation_;

  // Then what switching the node on or off walks (the tree and the components), and the name.
  World* world_;
  ChildList children_;  // owned
  int siblingSlot_ = -1;  // in the parent's (or the world's) ChildList
  int triggerStayHearers_ = 0;  // components with an OnOverlapStay of their own
  std::vector<std::unique_ptr<Component>> components_;
  std::string name_;
};

template <class T>
T* Component::GetComponent() const {
  return node_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return node_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return node_->GetComponentInParent<T>(includeInactive);
}

}  // namespace Engine
