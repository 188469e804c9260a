/*
 * Ties a canvas to its world's UI system and fits overlay root canvases to the screen. Creation
 * and destruction are noted with the system, while enabling and disabling add and remove the
 * canvas from it. Refresh does the fitting: it takes the scale from an active CanvasFit on the
 * same node, or 1 without one, then sets the rect's size and the node's transform from it.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Screen.h"
#include "engine/core/SceneNode.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasFit.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {
uint64_t g_lastEnableOrder = 0;
}  // namespace

ENGINE_REFLECT_ENUM(CanvasRenderMode, {CanvasRenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                    {CanvasRenderMode::WorldSpace, "WorldSpace"});

ENGINE_REFLECT(Canvas) {
  type.Field("renderMode", &Canvas::renderMode_);
  type.Field("sortOrder", &Canvas::sortOrder_);
}

void Canvas::OnCreate() {
  if (Node()->GetComponent<UiRect>() == nullptr) Node()->AddComponent<UiRect>();
  if (UiSystem* ui = UiSystem::Of(GetWorld())) ui->NoteCanvasMade();
}

void Canvas::OnDestroy() {
  if (UiSystem* ui = UiSystem::Of(GetWorld())) ui->NoteCanvasGone();
}

void Canvas::OnEnable() {
  // Pre-increment makes the first order 1, and re-enabling a canvas takes a new, higher number.
  // Order and fit are both set before the UI system gets the canvas.
  enableOrder_ = ++g_lastEnableOrder;
  Refresh();
  if (UiSystem* ui = UiSystem::Of(GetWorld())) ui->Register(this);
}

void Canvas::OnDisable() {
  if (UiSystem* ui = UiSystem::Of(GetWorld())) ui->Unregister(this);
}

void Canvas::SetRenderMode(CanvasRenderMode mode) {
  renderMode_ = mode;
  Refresh();
}

Camera* Canvas::WorldCamera() const { return worldCamera_.Get(); }
void Canvas::SetWorldCamera(Camera* camera) { worldCamera_ = camera; }

bool Canvas::IsRootCanvas() const {
  for (SceneNode* n = Node()->Parent(); n != nullptr; n = n->Parent())
    if (n->GetComponent<Canvas>() != nullptr) return false;
  return true;
}

UiRect* Canvas::GetUiRect() const { return Node()->GetComponent<UiRect>(); }

Vec2 Canvas::ScreenToCanvasPoint(Vec2 screenPoint) const {
  if (!IsOverlay()) return screenPoint;
  return screenPoint / ScaleFactor();
}

void Canvas::Refresh() {
  if (Node() == nullptr || !IsOverlay() || !IsRootCanvas()) return;
  UiRect* rt = GetUiRect();
  if (rt == nullptr) return;

  Vec2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  const CanvasFit* scaler = Node()->GetComponent<CanvasFit>();
  float scale = scaler != nullptr && scaler->IsActiveAndEnabled() ? scaler->ComputeScaleFactor(screen) : 1.0f;
  // Written as a negated test so that NaN falls back to 1 as well as zero and negatives; the scale
  // is a divisor below.
  if (!(scale > 0.0f)) scale = 1.0f;
  scaleFactor_ = scale;

  Vec2 half{0.5f, 0.5f};
  // With the pivot in the middle, placing the node at the screen's centre makes the rect cover the
  // screen. Each setter here runs only on a real change, since this is called every frame.
  if (rt->Pivot() != half) rt->SetPivot(half);
  Vec2 size = screen / scale;
  if (rt->SizeOffset() != size) rt->SetSizeOffset(size);

  SceneNode* node = Node();
  Vec3 centre{screen.x * 0.5f, screen.y * 0.5f, 0.0f};
  if (node->Rotation() != Quat::Identity()) node->SetRotation(Quat::Identity());
  Vec3 parentScale = node->Parent() != nullptr ? node->Parent()->WorldScale() : Vec3::One();
  // Divides out the parent's scale so the world scale equals the factor: factor 1.5 under a parent
  // scaled by 2 gives a local scale of 0.75.
  Vec3 localScale{scale / parentScale.x, scale / parentScale.y, scale / parentScale.z};
  if (node->LocalScale() != localScale) node->SetLocalScale(localScale);
  if (node->Position() != centre) node->SetPosition(centre);
}

}  // namespace Engine
