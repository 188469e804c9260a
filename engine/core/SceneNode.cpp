/*
 * Keeps the scene tree: sibling order, parents, active state, world transforms and attached
 * components. A node without a parent sits in its world's list of roots, so sibling operations
 * choose between that list and the parent's. Setters change local values and mark the transform
 * dirty; world values are worked out when read, by comparing change stamps up the parent chain.
 * Setting a world position or rotation converts it to a local one through the parent first.
 */
#include "engine/core/SceneNode.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/World.h"

namespace Engine {

// --- child lists -------------------------------------------------------------------------------

void ChildList::Add(SceneNode* node) {
  // The node remembers its slot, so Remove and IndexOf find it without a search.
  node->siblingSlot_ = static_cast<int>(slots_.size());
  slots_.push_back(node);
}

void ChildList::Remove(SceneNode* node) {
  const int slot = node->siblingSlot_;
  // A node that is not in this list, or was already removed, is left alone.
  if (slot < 0 || static_cast<size_t>(slot) >= slots_.size() || slots_[static_cast<size_t>(slot)] != node) return;
  node->siblingSlot_ = -1;
  // The slot is emptied rather than erased, so the other nodes' slots stay right and nothing has
  // to shift.
  slots_[static_cast<size_t>(slot)] = nullptr;
  ++gaps_;
  while (!slots_.empty() && slots_.back() == nullptr) {
    slots_.pop_back();
    --gaps_;
  }
  // Closes up once gaps are both numerous and more than half of the slots: with 30 slots that
  // happens at 17 gaps, with 40 slots at 21.
  if (gaps_ > 16 && gaps_ * 2 > slots_.size()) Close();
}

// Moves the nodes together in their old order and renumbers them: A, gap, B becomes A, B, with B
// going from slot 2 to slot 1.
void ChildList::Close() const {
  if (gaps_ == 0) return;
  size_t kept = 0;
  for (SceneNode* n : slots_) {
    if (n == nullptr) continue;
    n->siblingSlot_ = static_cast<int>(kept);
    slots_[kept++] = n;
  }
  slots_.resize(kept);
  gaps_ = 0;
}

// The result has no gaps, but it is the list itself, not a copy: adding or removing a child
// changes it.
const std::vector<SceneNode*>& ChildList::Nodes() const {
  Close();
  return slots_;
}

int ChildList::IndexOf(const SceneNode* node) const {
  // Only without gaps is a slot number also the sibling index.
  Close();
  const int slot = node->siblingSlot_;
  return slot >= 0 && static_cast<size_t>(slot) < slots_.size() && slots_[static_cast<size_t>(slot)] == node ? slot : -1;
}

void ChildList::Move(SceneNode* node, int index) {
  const int from = IndexOf(node);
  if (from < 0) return;
  const int to = std::clamp(index, 0, static_cast<int>(slots_.size()) - 1);
  // Shifts the nodes in between by one place: moving A to index 2 in A, B, C, D gives B, C, A, D.
  if (from < to)
    std::rotate(slots_.begin() + from, slots_.begin() + from + 1, slots_.begin() + to + 1);
  else if (to < from)
    std::rotate(slots_.begin() + to, slots_.begin() + from, slots_.begin() + from + 1);
  // Nodes outside the moved range kept their slots, so only this range is renumbered.
  for (int i = std::min(from, to); i <= std::max(from, to); ++i) slots_[static_cast<size_t>(i)]->siblingSlot_ = i;
}

// --- nodes -------------------------------------------------------------------------------------

SceneNode::SceneNode(World* world, std::string name) : localStamp_(++transformStamps_), world_(world), name_(std::move(name)) {}

// A node owns its components and children, so deleting it deletes the whole subtree.
SceneNode::~SceneNode() {
  // Components first: they may look at the node while going.
  components_.clear();
  children_.ForEach([](SceneNode* child) { delete child; });
}

SceneNode* SceneNode::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) throw IndexOutOfRangeError("Transform child out of bounds");
  return children_.Nodes()[static_cast<size_t>(index)];
}

int SceneNode::SiblingIndex() const { return (parent_ ? parent_->children_ : world_->roots_).IndexOf(this); }

void SceneNode::SetSiblingIndex(int index) { (parent_ ? parent_->children_ : world_->roots_).Move(this, index); }

// A node counts as a child of itself, which lets SetParent refuse both the node and its
// descendants with one test.
bool SceneNode::IsChildOf(const SceneNode* ancestor) const {
  for (const SceneNode* n = this; n != nullptr; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

void SceneNode::DetachFromParent() {
  (parent_ ? parent_->children_ : world_->roots_).Remove(this);
  parent_ = nullptr;
}

void SceneNode::SetParent(SceneNode* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent != nullptr && parent->IsChildOf(this))
    throw InvalidOperationError("A node cannot be made a child of itself or of its descendants");
  if (parent != nullptr && parent->world_ != world_)
    throw InvalidOperationError("A node cannot move to another world");
  // World values are read before the parent changes; afterwards they would be worked out from the
  // new parent.
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = WorldScale();
  DetachFromParent();
  parent_ = parent;
  (parent ? parent->children_ : world_->roots_).Add(this);
  if (worldPositionStays) {
    Vec3 parentScale = parent ? parent->WorldScale() : Vec3::One();
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    // The local scale that gives the old world scale under the new parent: 6 under a parent scale
    // of 2 becomes 3. An axis the parent scales to 0 gets 0 instead of a division by zero.
    localScale_ = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y), div(worldScale.z, parentScale.z)};
    MarkTransformDirty();
    SetPositionAndRotation(worldPos, worldRot);
  } else {
    // Needed although no local value changed. With an own stamp of 5, an old parent at 3 and a new
    // one at 4, the greatest stamp would stay 5 and the cached transform would pass as current.
    MarkTransformDirty();
  }
  // The new parent may be inactive where the old one was active, or the other way round.
  RefreshActiveInTree();
}

// Follows a path step by step: a name goes to the first child so called, ".." to the parent. An
// empty path gives the node itself; a missing child, or ".." above a root, gives nullptr.
SceneNode* SceneNode::Find(std::string_view path) const {
  const SceneNode* current = this;
  while (!path.empty() && current != nullptr) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty steps are skipped, so "/Arm" and "Arm//Hand" work like "Arm" and "Arm/Hand".
    if (name.empty() || name == ".") continue;
    const SceneNode* next = nullptr;
    if (name == "..") {
      next = current->parent_;
    } else {
      current->children_.ForEach([&](SceneNode* child) {
        if (next == nullptr && child->name_ == name) next = child;
      });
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
  // Descendants depend on this node only through activeInTree_, so when it is unchanged the
  // subtree needs no visit.
  if (now == activeInTree_) return;
  // Set before the children are visited, because each of them reads its parent's value.
  activeInTree_ = now;
  if (!now) world_->StopRoutinesOf(this);
  // An index and a fresh size each round keep the loop valid if components_ grows during a call.
  for (size_t i = 0; i < components_.size(); ++i) world_->RefreshComponentState(components_[i].get());
  children_.ForEach([](SceneNode* child) { child->RefreshActiveInTree(); });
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

namespace {
// The upper three rows of a 4x4 matrix whose fourth row is 0 0 0 1, column by column
// (a[col * 3 + row]). The products below add their terms in the order Mat4's product does, and
// leave out only terms that are zero, so the values are Mat4's to the bit.

// parent x (the node's translation, rotation and scale).
void ComposeAffine(const float* p, const Vec3& t, const Quat& q, const Vec3& s, bool plain, float* out) {
  if (plain) {
    // No rotation, a scale of one: the parent's axes, and the position carried through them.
    for (int i = 0; i < 9; ++i) out[i] = p[i];
  } else {
    const Mat4 l = Mat4::TRS(Vec3::Zero(), q, s);
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r)
        out[c * 3 + r] = p[r] * l.m[c * 4] + p[3 + r] * l.m[c * 4 + 1] + p[6 + r] * l.m[c * 4 + 2];
  }
  // The position is carried along the parent's axes and then moved by its translation: local x of
  // 1 under a parent scaled by 2 at x 10 gives 2 * 1 + 10 = 12.
  for (int r = 0; r < 3; ++r) out[9 + r] = p[r] * t.x + p[3 + r] * t.y + p[6 + r] * t.z + p[9 + r];
}

// The node's own translation, rotation and scale (its parent's world transform is none).
void LocalAffine(const Vec3& t, const Quat& q, const Vec3& s, bool plain, float* out) {
  if (plain) {
    const float one[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) out[i] = one[i];
  } else {
    const Mat4 l = Mat4::TRS(Vec3::Zero(), q, s);
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r) out[c * 3 + r] = l.m[c * 4 + r];
  }
  out[9] = t.x;
  out[10] = t.y;
  out[11] = t.z;
}
}  // namespace

// Brings the world matrix, scale and kind up to date, parents first. The kind records how much the
// transform does: None is no change at all, Moved a translation only, Any everything else. The
// first two allow shortcuts here, in Rotation and in TranslateElsewhere.
void SceneNode::UpdateWorldCache() const {
  uint64_t stamp = localStamp_;
  const SceneNode* parent = parent_;
  if (parent != nullptr) {
    parent->UpdateWorldCache();
    // The parent's cached stamp is already the greatest on its own chain, so one comparison covers
    // all ancestors.
    stamp = std::max(stamp, parent->cachedStamp_);
  }
  // If the node is at 5 and its parent goes from 3 to 9, the greatest becomes 9, differs from the
  // cached 5, and the matrix is built anew.
  if (stamp == cachedStamp_) return;
  const bool plain = localRotation_ == Quat::Identity() && localScale_ == Vec3::One();
  const WorldKind above = parent != nullptr ? parent->worldKind_ : WorldKind::None;
  if (above == WorldKind::None) {
    LocalAffine(localPosition_, localRotation_, localScale_, plain, toWorld_);
    worldScale_ = localScale_;
  } else if (above == WorldKind::Moved) {
    // The parent's matrix is its position only: this node's own, moved by it.
    LocalAffine(localPosition_, localRotation_, localScale_, plain, toWorld_);
    toWorld_[9] += parent->toWorld_[9];
    toWorld_[10] += parent->toWorld_[10];
    toWorld_[11] += parent->toWorld_[11];
    worldScale_ = localScale_;
  } else {
    ComposeAffine(parent->toWorld_, localPosition_, localRotation_, localScale_, plain, toWorld_);
    // Scales are multiplied axis by axis and kept apart from the matrix, so WorldScale need not
    // extract them from it.
    worldScale_ = Vec3::Scale(parent->worldScale_, localScale_);
  }
  if (!plain || above == WorldKind::Any)
    worldKind_ = WorldKind::Any;
  else if (above == WorldKind::None && localPosition_ == Vec3::Zero())
    worldKind_ = WorldKind::None;
  else
    worldKind_ = WorldKind::Moved;
  cachedStamp_ = stamp;
}

// Gives the same stamp UpdateWorldCache would store, without computing a matrix, so a caller can
// cheaply tell whether the world transform changed.
uint64_t SceneNode::TransformVersion() const {
  uint64_t stamp = localStamp_;
  for (const SceneNode* n = parent_; n != nullptr; n = n->parent_) stamp = std::max(stamp, n->localStamp_);
  return stamp;
}

void SceneNode::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkTransformDirty();
}

void SceneNode::SetLocalRotation(const Quat& r) {
  // Normalised on the way in, so rounding in repeated rotations does not build up in the length.
  localRotation_ = r.Normalized();
  MarkTransformDirty();
}

void SceneNode::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkTransformDirty();
}

Mat4 SceneNode::LocalToWorld() const {
  UpdateWorldCache();
  Mat4 m;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r) m.m[static_cast<size_t>(c * 4 + r)] = toWorld_[c * 3 + r];
  return m;
}

Vec3 SceneNode::TransformPoint(const Vec3& p) const {
  UpdateWorldCache();
  const float* a = toWorld_;
  return {a[0] * p.x + a[3] * p.y + a[6] * p.z + a[9], a[1] * p.x + a[4] * p.y + a[7] * p.z + a[10],
          a[2] * p.x + a[5] * p.y + a[8] * p.z + a[11]};
}

Vec3 SceneNode::Position() const {
  UpdateWorldCache();
  return {toWorld_[9], toWorld_[10], toWorld_[11]};
}

Quat SceneNode::Rotation() const {
  UpdateWorldCache();
  // No rotation up to the root: the product of identities, normalised, is the identity.
  if (worldKind_ != WorldKind::Any) return Quat::Identity();
  // The rotation has a stamp of its own, so the quaternion product is made only when somebody asks
  // for it after a change.
  if (rotationStamp_ != cachedStamp_) {
    worldRotation_ = parent_ != nullptr ? (parent_->Rotation() * localRotation_).Normalized() : localRotation_;
    rotationStamp_ = cachedStamp_;
  }
  return worldRotation_;
}

Vec3 SceneNode::WorldScale() const {
  UpdateWorldCache();
  return worldScale_;
}

Vec3 SceneNode::InverseTransformPoint(const Vec3& p) const {
  // Undoes the transform in reverse: translation, rotation, then scale. For a node at x 10 with
  // scale 2 and no rotation, world x 14 gives (14 - 10) / 2 = 2.
  Vec3 local = Rotation().Inverse() * (p - Position());
  Vec3 s = WorldScale();
  auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {div(local.x, s.x), div(local.y, s.y), div(local.z, s.z)};
}

void SceneNode::TranslateElsewhere(const Vec3& delta) {
  // Under a parent whose world transform is none (or none at all), the local position is the
  // world position: moving it there is what SetPosition would do, without the inverse.
  if (parent_ != nullptr) parent_->UpdateWorldCache();
  if (parent_ == nullptr || parent_->worldKind_ == WorldKind::None) {
    SetLocalPosition(localPosition_ + delta);
    return;
  }
  SetPosition(Position() + delta);
}

void SceneNode::SetPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void SceneNode::SetRotation(const Quat& r) {
  // The world rotation is the parent's times the local one, so the parent's inverse goes on the
  // left.
  SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * r : r);
}

void SceneNode::SetPositionAndRotation(const Vec3& p, const Quat& r) {
  SetPosition(p);
  SetRotation(r);
}

void SceneNode::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 d = target - Position();
  // A target at the node's own position gives no direction, so the rotation stays as it is.
  if (d.SqrLength() > 0.0f) SetRotation(Quat::Facing(d, up));
}

// --- components ------------------------------------------------------------------------------

Component* SceneNode::AttachComponent(std::unique_ptr<Component> component) {
  if (!component) throw ArgumentError("A null component cannot be added");
  Component* raw = component.get();
  // The node link and the ownership are in place before the world hears of the component. The raw
  // pointer stays valid because moving the unique_ptr does not move the component.
  raw->node_ = this;
  if (raw->hearsOverlapStay_) ++triggerStayHearers_;
  components_.push_back(std::move(component));
  world_->OnComponentAttached(raw);
  return raw;
}

}  // namespace Engine
