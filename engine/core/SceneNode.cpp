#include "engine/core/SceneNode.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/World.h"

namespace Engine {

SceneNode::SceneNode(World* world, std::string name) : world_(world), name_(std::move(name)) {}

SceneNode::~SceneNode() {
  // Components first: they may look at the node while going.
  components_.clear();
  for (SceneNode* child : children_) delete child;
  children_.clear();
}

SceneNode* SceneNode::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) throw IndexOutOfRangeError("Transform child out of bounds");
  return children_[index];
}

int SceneNode::SiblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : world_->roots_;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

void SceneNode::SetSiblingIndex(int index) {
  auto& siblings = parent_ ? parent_->children_ : world_->roots_;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it == siblings.end()) return;
  siblings.erase(it);
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

bool SceneNode::IsChildOf(const SceneNode* ancestor) const {
  for (const SceneNode* n = this; n != nullptr; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

void SceneNode::DetachFromParent() {
  auto& siblings = parent_ ? parent_->children_ : world_->roots_;
  // From the back: teardown and pooled effects detach the newest nodes first.
  auto it = std::find(siblings.rbegin(), siblings.rend(), this);
  if (it != siblings.rend()) siblings.erase(std::next(it).base());
  parent_ = nullptr;
}

void SceneNode::SetParent(SceneNode* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent != nullptr && parent->IsChildOf(this))
    throw InvalidOperationError("A node cannot be made a child of itself or of its descendants");
  if (parent != nullptr && parent->world_ != world_)
    throw InvalidOperationError("A node cannot move to another world");
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = WorldScale();
  DetachFromParent();
  parent_ = parent;
  (parent ? parent->children_ : world_->roots_).push_back(this);
  if (worldPositionStays) {
    Vec3 parentScale = parent ? parent->WorldScale() : Vec3::One();
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    localScale_ = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y), div(worldScale.z, parentScale.z)};
    MarkTransformDirty();
    SetPositionAndRotation(worldPos, worldRot);
  } else {
    MarkTransformDirty();
  }
  RefreshActiveInTree();
}

SceneNode* SceneNode::Find(std::string_view path) const {
  const SceneNode* current = this;
  while (!path.empty() && current != nullptr) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (name.empty() || name == ".") continue;
    const SceneNode* next = nullptr;
    if (name == "..") {
      next = current->parent_;
    } else {
      for (SceneNode* child : current->children_) {
        if (child->name_ == name) {
          next = child;
          break;
        }
      }
    }
    current = next;
  }
  return const_cast<SceneNode*>(current);
}

SceneNode* SceneNode::Root() {
  SceneNode* n = this;
  while (n->parent_ != nullptr) n = n->parent_;
  return n;
}

void SceneNode::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInTree();
}

void SceneNode::RefreshActiveInTree() {
  bool now = activeSelf_ && (parent_ == nullptr || parent_->activeInTree_);
  if (now == activeInTree_) return;
  activeInTree_ = now;
  if (!now) world_->StopRoutinesOf(this);
  for (size_t i = 0; i < components_.size(); ++i) world_->RefreshComponentState(components_[i].get());
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInTree();
}

bool SceneNode::IsDestroyQueued() const {
  for (const SceneNode* n = this; n != nullptr; n = n->parent_)
    if (n->destroyQueued_) return true;
  return false;
}

void SceneNode::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw ArgumentOutOfRangeError("layer", "A layer must be in 0..31.");
  layer_ = layer;
}

// --- transform -------------------------------------------------------------------------------

void SceneNode::MarkTransformDirty() {
  if (worldDirty_) return;  // a dirty node's descendants are dirty already
  worldDirty_ = true;
  ++transformVersion_;
  for (SceneNode* child : children_) child->MarkTransformDirty();
}

void SceneNode::UpdateWorldCache() const {
  if (!worldDirty_) return;
  Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
  if (parent_ != nullptr) {
    parent_->UpdateWorldCache();
    localToWorld_ = parent_->localToWorld_ * local;
    worldRotation_ = (parent_->worldRotation_ * localRotation_).Normalized();
    worldScale_ = Vec3::Scale(parent_->worldScale_, localScale_);
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldDirty_ = false;
}

void SceneNode::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  worldDirty_ = false;  // force the version bump below
  MarkTransformDirty();
}

void SceneNode::SetLocalRotation(const Quat& r) {
  localRotation_ = r.Normalized();
  worldDirty_ = false;
  MarkTransformDirty();
}

void SceneNode::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  worldDirty_ = false;
  MarkTransformDirty();
}

const Mat4& SceneNode::LocalToWorld() const {
  UpdateWorldCache();
  return localToWorld_;
}

Vec3 SceneNode::Position() const { return LocalToWorld().GetTranslation(); }

Quat SceneNode::Rotation() const {
  UpdateWorldCache();
  return worldRotation_;
}

Vec3 SceneNode::WorldScale() const {
  UpdateWorldCache();
  return worldScale_;
}

Vec3 SceneNode::InverseTransformPoint(const Vec3& p) const {
  Vec3 local = Rotation().Inverse() * (p - Position());
  Vec3 s = WorldScale();
  auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {div(local.x, s.x), div(local.y, s.y), div(local.z, s.z)};
}

void SceneNode::SetPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void SceneNode::SetRotation(const Quat& r) {
  SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * r : r);
}

void SceneNode::SetPositionAndRotation(const Vec3& p, const Quat& r) {
  SetPosition(p);
  SetRotation(r);
}

void SceneNode::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 d = target - Position();
  if (d.SqrLength() > 0.0f) SetRotation(Quat::Facing(d, up));
}

// --- components ------------------------------------------------------------------------------

Component* SceneNode::AttachComponent(std::unique_ptr<Component> component) {
  if (!component) throw ArgumentError("A null component cannot be added");
  Component* raw = component.get();
  raw->node_ = this;
  if (raw->hearsOverlapStay_) ++triggerStayHearers_;
  components_.push_back(std::move(component));
  world_->OnComponentAttached(raw);
  return raw;
}

}  // namespace Engine
