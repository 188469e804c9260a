#include "engine/ui/UiRect.h"

#include <algorithm>

#include "engine/core/SceneNode.h"

namespace Engine {

namespace {
// Versions come from one counter, so no two rectangles ever share one: a child that compares
// its parent's version with the one it saw notices a new parent as well as a resized one.
uint64_t g_lastVersion = 0;
}  // namespace

ENGINE_REFLECT(UiRect) {
  type.Field("anchorMin", &UiRect::anchorMin_);
  type.Field("anchorMax", &UiRect::anchorMax_);
  type.Field("pivot", &UiRect::pivot_);
  type.Field("anchorOffset", &UiRect::anchorOffset_);
  type.Field("sizeOffset", &UiRect::sizeOffset_);
}

UiRect* UiRect::ParentRect() const {
  SceneNode* node = Node();
  if (node == nullptr || node->Parent() == nullptr) return nullptr;
  return node->Parent()->GetComponent<UiRect>();
}

void UiRect::EnsureLayout() const { const_cast<UiRect*>(this)->Update(); }

uint64_t UiRect::LayoutVersion() const {
  EnsureLayout();
  return version_;
}

void UiRect::Update() {
  SceneNode* node = Node();
  if (node == nullptr) return;  // not on a node yet: only the inputs exist
  UiRect* parent = ParentRect();
  if (parent != nullptr) parent->Update();
  uint64_t stamp = parent != nullptr ? parent->version_ : 0;
  const Vec3& local = node->LocalPosition();
  bool moved = laidOut_ && (local.x != writtenPosition_.x || local.y != writtenPosition_.y);
  if (moved && anchorOffset_ == laid_.anchorOffset) {
    // Moved as a node (a tween, game code): that move is the new anchored position.
    anchorOffset_ = Vec2{local.x, local.y} - anchorReference_;
    laid_.anchorOffset = anchorOffset_;
    writtenPosition_ = {local.x, local.y};
  }
  if (laidOut_ && laid_ == CurrentInputs() && stamp == parentStamp_) return;
  LayoutNow(parent, stamp);
}

void UiRect::LayoutNow(const UiRect* parent, uint64_t parentStamp) {
  SceneNode* node = Node();
  Vec2 size = sizeOffset_;
  Vec2 reference;
  if (parent != nullptr) {
    Vec2 lo = parent->rect_.PointAt(anchorMin_);
    Vec2 hi = parent->rect_.PointAt(anchorMax_);
    size = hi - lo + sizeOffset_;
    reference = lo + Vec2::Scale(hi - lo, pivot_);
  }
  Engine::Rect rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  const Vec3 local = node->LocalPosition();
  // A node placed before it had a rectangle keeps its place (a widget made by code, a world
  // panel positioned as a node); a node at its parent's origin says nothing and the anchored
  // position decides.
  if (!laidOut_ && anchorOffset_ == Vec2{} && (local.x != 0.0f || local.y != 0.0f))
    anchorOffset_ = Vec2{local.x, local.y} - reference;

  bool resized = !laidOut_ || rect != rect_;
  rect_ = rect;
  anchorReference_ = reference;
  parentStamp_ = parentStamp;
  laid_ = CurrentInputs();
  laidOut_ = true;
  if (resized) version_ = ++g_lastVersion;

  Vec2 position = reference + anchorOffset_;
  writtenPosition_ = position;
  if (local.x != position.x || local.y != position.y) node->SetLocalPosition({position.x, position.y, local.z});

  if (!resized) return;
  // Children hang off this rectangle: bring them along now rather than at their next read,
  // so their nodes' positions are right for anyone who reads them as plain nodes.
  for (SceneNode* child : node->Children())
    if (UiRect* rt = child->GetComponent<UiRect>()) rt->Update();
}

void UiRect::SetAnchorMin(Vec2 v) {
  Update();
  anchorMin_ = v;
  Update();
}

void UiRect::SetAnchorMax(Vec2 v) {
  Update();
  anchorMax_ = v;
  Update();
}

void UiRect::SetAnchors(Vec2 min, Vec2 max) {
  Update();
  anchorMin_ = min;
  anchorMax_ = max;
  Update();
}

void UiRect::SetPivot(Vec2 v) {
  Update();
  pivot_ = v;
  Update();
}

void UiRect::SetSizeOffset(Vec2 v) {
  Update();
  sizeOffset_ = v;
  Update();
}

Vec2 UiRect::AnchorOffset() const {
  EnsureLayout();
  return anchorOffset_;
}

void UiRect::SetAnchorOffset(Vec2 v) {
  Update();
  anchorOffset_ = v;
  Update();
}

Vec2 UiRect::OffsetMin() const { return AnchorOffset() - Vec2::Scale(sizeOffset_, pivot_); }

Vec2 UiRect::OffsetMax() const { return AnchorOffset() + Vec2::Scale(sizeOffset_, Vec2::One() - pivot_); }

void UiRect::SetOffsetMin(Vec2 v) {
  Update();
  Vec2 offset = v - OffsetMin();
  sizeOffset_ -= offset;
  anchorOffset_ += Vec2::Scale(offset, Vec2::One() - pivot_);
  Update();
}

void UiRect::SetOffsetMax(Vec2 v) {
  Update();
  Vec2 offset = v - OffsetMax();
  sizeOffset_ += offset;
  anchorOffset_ += Vec2::Scale(offset, pivot_);
  Update();
}

void UiRect::SetSize(Vec2 size) {
  Update();
  Vec2 span;
  if (const UiRect* parent = ParentRect()) span = Vec2::Scale(parent->rect_.Size(), anchorMax_ - anchorMin_);
  sizeOffset_ = size - span;
  Update();
}

Engine::Rect UiRect::Rect() const {
  EnsureLayout();
  if (!laidOut_) return {-pivot_.x * sizeOffset_.x, -pivot_.y * sizeOffset_.y, sizeOffset_.x, sizeOffset_.y};
  return rect_;
}

std::array<Vec3, 4> UiRect::WorldCorners() const {
  Engine::Rect r = Rect();
  std::array<Vec3, 4> corners{Vec3{r.x, r.y, 0}, Vec3{r.x, r.y + r.height, 0}, Vec3{r.x + r.width, r.y + r.height, 0},
                              Vec3{r.x + r.width, r.y, 0}};
  if (SceneNode* node = Node()) {
    const Mat4& m = node->LocalToWorld();
    for (Vec3& c : corners) c = m.TransformPoint(c);
  }
  return corners;
}

Engine::Rect UiRect::CanvasRect() const {
  const UiRect* root = this;
  while (const UiRect* up = root->ParentRect()) root = up;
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

Vec2 UiRect::WorldToLocalPoint(const Vec3& world) const {
  SceneNode* node = Node();
  if (node == nullptr) return {world.x, world.y};
  EnsureLayout();
  Vec3 p = node->InverseTransformPoint(world);
  return {p.x, p.y};
}

}  // namespace Engine
