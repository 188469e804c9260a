#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/SceneNode.h"

namespace Engine {

namespace {
// Versions come from one counter, so no two rectangles ever share one: a child that compares
// its parent's version with the one it saw notices a new parent as well as a resized one.
uint64_t g_lastVersion = 0;
}  // namespace

ENGINE_REFLECT(RectTransform) {
  type.Field("anchorMin", &RectTransform::anchorMin_);
  type.Field("anchorMax", &RectTransform::anchorMax_);
  type.Field("pivot", &RectTransform::pivot_);
  type.Field("anchoredPosition", &RectTransform::anchoredPosition_);
  type.Field("sizeDelta", &RectTransform::sizeDelta_);
}

RectTransform* RectTransform::ParentRect() const {
  SceneNode* node = Node();
  if (node == nullptr || node->Parent() == nullptr) return nullptr;
  return node->Parent()->GetComponent<RectTransform>();
}

void RectTransform::EnsureLayout() const { const_cast<RectTransform*>(this)->Update(); }

uint64_t RectTransform::LayoutVersion() const {
  EnsureLayout();
  return version_;
}

void RectTransform::Update() {
  SceneNode* node = Node();
  if (node == nullptr) return;  // not on a node yet: only the inputs exist
  RectTransform* parent = ParentRect();
  if (parent != nullptr) parent->Update();
  uint64_t stamp = parent != nullptr ? parent->version_ : 0;
  const Vec3& local = node->LocalPosition();
  bool moved = laidOut_ && (local.x != writtenPosition_.x || local.y != writtenPosition_.y);
  if (moved && anchoredPosition_ == laid_.anchoredPosition) {
    // Moved as a node (a tween, game code): that move is the new anchored position.
    anchoredPosition_ = Vec2{local.x, local.y} - anchorReference_;
    laid_.anchoredPosition = anchoredPosition_;
    writtenPosition_ = {local.x, local.y};
  }
  if (laidOut_ && laid_ == CurrentInputs() && stamp == parentStamp_) return;
  LayoutNow(parent, stamp);
}

void RectTransform::LayoutNow(const RectTransform* parent, uint64_t parentStamp) {
  SceneNode* node = Node();
  Vec2 size = sizeDelta_;
  Vec2 reference;
  if (parent != nullptr) {
    Vec2 lo = parent->rect_.PointAt(anchorMin_);
    Vec2 hi = parent->rect_.PointAt(anchorMax_);
    size = hi - lo + sizeDelta_;
    reference = lo + Vec2::Scale(hi - lo, pivot_);
  }
  Engine::Rect rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  const Vec3 local = node->LocalPosition();
  // A node placed before it had a rectangle keeps its place (a widget made by code, a world
  // panel positioned as a node); a node at its parent's origin says nothing and the anchored
  // position decides.
  if (!laidOut_ && anchoredPosition_ == Vec2{} && (local.x != 0.0f || local.y != 0.0f))
    anchoredPosition_ = Vec2{local.x, local.y} - reference;

  bool resized = !laidOut_ || rect != rect_;
  rect_ = rect;
  anchorReference_ = reference;
  parentStamp_ = parentStamp;
  laid_ = CurrentInputs();
  laidOut_ = true;
  if (resized) version_ = ++g_lastVersion;

  Vec2 position = reference + anchoredPosition_;
  writtenPosition_ = position;
  if (local.x != position.x || local.y != position.y) node->SetLocalPosition({position.x, position.y, local.z});

  if (!resized) return;
  // Children hang off this rectangle: bring them along now rather than at their next read,
  // so their nodes' positions are right for anyone who reads them as plain nodes.
  for (SceneNode* child : node->Children())
    if (RectTransform* rt = child->GetComponent<RectTransform>()) rt->Update();
}

void RectTransform::SetAnchorMin(Vec2 v) {
  Update();
  anchorMin_ = v;
  Update();
}

void RectTransform::SetAnchorMax(Vec2 v) {
  Update();
  anchorMax_ = v;
  Update();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  Update();
  anchorMin_ = min;
  anchorMax_ = max;
  Update();
}

void RectTransform::SetPivot(Vec2 v) {
  Update();
  pivot_ = v;
  Update();
}

void RectTransform::SetSizeDelta(Vec2 v) {
  Update();
  sizeDelta_ = v;
  Update();
}

Vec2 RectTransform::AnchoredPosition() const {
  EnsureLayout();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  Update();
  anchoredPosition_ = v;
  Update();
}

Vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - Vec2::Scale(sizeDelta_, pivot_); }

Vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + Vec2::Scale(sizeDelta_, Vec2::One() - pivot_); }

void RectTransform::SetOffsetMin(Vec2 v) {
  Update();
  Vec2 offset = v - OffsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += Vec2::Scale(offset, Vec2::One() - pivot_);
  Update();
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Update();
  Vec2 offset = v - OffsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += Vec2::Scale(offset, pivot_);
  Update();
}

void RectTransform::SetSize(Vec2 size) {
  Update();
  Vec2 span;
  if (const RectTransform* parent = ParentRect()) span = Vec2::Scale(parent->rect_.Size(), anchorMax_ - anchorMin_);
  sizeDelta_ = size - span;
  Update();
}

Engine::Rect RectTransform::Rect() const {
  EnsureLayout();
  if (!laidOut_) return {-pivot_.x * sizeDelta_.x, -pivot_.y * sizeDelta_.y, sizeDelta_.x, sizeDelta_.y};
  return rect_;
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
  Engine::Rect r = Rect();
  std::array<Vec3, 4> corners{Vec3{r.x, r.y, 0}, Vec3{r.x, r.y + r.height, 0}, Vec3{r.x + r.width, r.y + r.height, 0},
                              Vec3{r.x + r.width, r.y, 0}};
  if (SceneNode* node = Node()) {
    const Mat4& m = node->LocalToWorld();
    for (Vec3& c : corners) c = m.TransformPoint(c);
  }
  return corners;
}

Engine::Rect RectTransform::CanvasRect() const {
  const RectTransform* root = this;
  while (const RectTransform* up = root->ParentRect()) root = up;
  Engine::Rect rootRect = root->Rect();
  SceneNode* rootNode = root->Node();
  if (rootNode == nullptr) return Rect();
  Mat4 toRoot = rootNode->WorldToLocal();
  Vec2 lo{0, 0}, hi{0, 0};
  bool first = true;
  for (const Vec3& c : WorldCorners()) {
    Vec3 p = toRoot.TransformPoint(c);
    Vec2 q{p.x - rootRect.x, p.y - rootRect.y};
    if (first) {
      lo = hi = q;
      first = false;
    } else {
      lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
      hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
  }
  return Engine::Rect::FromMinMax(lo, hi);
}

Vec2 RectTransform::WorldToLocalPoint(const Vec3& world) const {
  SceneNode* node = Node();
  if (node == nullptr) return {world.x, world.y};
  EnsureLayout();
  Vec3 p = node->InverseTransformPoint(world);
  return {p.x, p.y};
}

}  // namespace Engine
