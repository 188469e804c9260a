#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneNode.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Ray.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiVisual.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiReflection.h"

namespace Engine {

namespace {

// The UI groups of one node applied over what the node inherits from above (a group that
// ignores its parents starts afresh).
bool BlocksOf(const SceneNode* node, bool inherited) {
  bool own = true, reset = false;
  for (int i = 0; i < node->ComponentCount(); ++i) {
    const UiGroup* g = Component::As<UiGroup>(node->GetComponentAt(i));
    if (g == nullptr || g->IsDestroyed() || !g->IsActiveAndEnabled()) continue;
    own = own && g->BlocksPointer();
    reset = reset || g->IgnoreParentGroups();
  }
  return reset ? own : inherited && own;
}

float AlphaOf(const SceneNode* node, float inherited) {
  float own = 1.0f;
  bool reset = false;
  for (int i = 0; i < node->ComponentCount(); ++i) {
    const UiGroup* g = Component::As<UiGroup>(node->GetComponentAt(i));
    if (g == nullptr || g->IsDestroyed() || !g->IsActiveAndEnabled()) continue;
    own *= g->Alpha();
    reset = reset || g->IgnoreParentGroups();
  }
  return reset ? own : inherited * own;
}

// Where a ray meets the graphic's plane (its node's local z = 0), if inside the graphic.
// `t` is the ray parameter of the meeting point.
bool HitVisual(const UiVisual& g, const Ray& ray, bool allowBehind, float& t) {
  const UiRect* rt = g.GetUiRect();
  if (rt == nullptr) return false;
  rt->EnsureLayout();  // the layout may move the node
  Mat4 toLocal = g.Node()->WorldToLocal();
  Vec3 o = toLocal.TransformPoint(ray.origin);
  Vec3 d = toLocal.TransformVector(ray.direction);
  if (std::fabs(d.z) < 1e-12f) return false;  // edge-on
  t = -o.z / d.z;
  if (!allowBehind && t < 0.0f) return false;
  Vec3 p = o + d * t;
  return g.HitTest({p.x, p.y});
}

// The topmost hit graphic of a canvas subtree: children are above their parent and later
// siblings above earlier ones, so the walk goes last child first and the node itself last.
UiVisual* Topmost(SceneNode* node, bool blocks, const Ray& ray, bool allowBehind, float& t) {
  if (!node->IsActiveInTree()) return nullptr;
  blocks = BlocksOf(node, blocks);
  const auto& children = node->Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (UiVisual* g = Topmost(*it, blocks, ray, allowBehind, t)) return g;
  if (!blocks) return nullptr;
  for (int i = node->ComponentCount() - 1; i >= 0; --i) {
    auto* g = Component::As<UiVisual>(node->GetComponentAt(i));
    if (g != nullptr && g->IsActiveAndEnabled() && g->ReceivesPointer() && HitVisual(*g, ray, allowBehind, t)) return g;
  }
  return nullptr;
}

void Collect(SceneNode* node, float alpha, const Canvas* canvas, std::vector<UiDrawItem>& out) {
  if (!node->IsActiveInTree()) return;
  alpha = AlphaOf(node, alpha);
  for (int i = 0; i < node->ComponentCount(); ++i) {
    auto* g = Component::As<UiVisual>(node->GetComponentAt(i));
    if (g == nullptr || !g->IsActiveAndEnabled()) continue;
    Rgba color = g->Color();
    color.a *= alpha;
    if (color.a <= 0.0f) continue;
    const Text* text = Component::As<Text>(g);
    if (const UiRect* rt = g->GetUiRect()) rt->EnsureLayout();
    out.push_back({text != nullptr ? UiDrawKind::Text : UiDrawKind::Shape, g, text, canvas, node->LocalToWorld(), color});
  }
  for (SceneNode* child : node->Children()) Collect(child, alpha, canvas, out);
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world), events_(world, *this) {
  RegisterUiContent();
  // Finds the canvases that are already enabled when the system is made.
  for (SceneNode* root : world.Roots())
    for (Canvas* c : root->GetComponentsInChildren<Canvas>())
      if (c->IsActiveAndEnabled()) Register(c);
}

UiSystem* UiSystem::Of(const World* world) { return world != nullptr ? world->GetSystem<UiSystem>() : nullptr; }

void UiSystem::Register(Canvas* canvas) {
  if (canvas == nullptr) return;
  for (const Ref<Canvas>& c : canvases_)
    if (c.Get() == canvas) return;
  canvases_.emplace_back(canvas);
}

void UiSystem::NoteCanvasMade() {
  ++canvasesMade_;
  if (canvases_.capacity() >= canvasesMade_) return;
  const size_t room = std::max<size_t>(16, canvasesMade_ * 2);
  canvases_.reserve(room);
  drawOrder_.reserve(room);
}

void UiSystem::NoteCanvasGone() {
  if (canvasesMade_ > 0) --canvasesMade_;
}

void UiSystem::Unregister(Canvas* canvas) {
  std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return c.Get() == nullptr || c.Get() == canvas; });
}

const std::vector<Canvas*>& UiSystem::CanvasesInDrawOrder() const {
  // Kept between frames: refilled in place, so a steady frame does not allocate.
  std::vector<Canvas*>& out = drawOrder_;
  out.clear();
  for (const Ref<Canvas>& ref : canvases_) {
    Canvas* c = ref.Get();
    if (c != nullptr && c->IsActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
  }
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->IsOverlay() != b->IsOverlay()) return !a->IsOverlay();
    if (a->SortOrder() != b->SortOrder()) return a->SortOrder() < b->SortOrder();
    return a->EnableOrder() < b->EnableOrder();
  });
  return out;
}

void UiSystem::OnFrameBegin() {
  InputSystem* input = InputSystem::Of(&world_);
  if (input != nullptr) input->Update();
  // Refreshed before the events are processed, so that hits are tested on refreshed canvases. This
  // runs even without an input system.
  for (Canvas* c : CanvasesInDrawOrder()) c->Refresh();
  if (input != nullptr) events_.Process(input->State());
}

std::optional<UiRayHit> UiSystem::Raycast(Vec2 screenPoint) const {
  const std::vector<Canvas*>& canvases = CanvasesInDrawOrder();
  // Overlay canvases, top first: a straight look into the screen at that pixel.
  const Ray straight{{screenPoint.x, screenPoint.y, 0.0f}, {0.0f, 0.0f, 1.0f}};
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    if (!c->IsOverlay()) break;
    float t = 0.0f;
    if (UiVisual* g = Topmost(c->Node(), true, straight, true, t)) return UiRayHit{g, c, 0.0f};
  }

  // World canvases: the higher sort order wins, then the nearer hit.
  std::optional<UiRayHit> best;
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    if (c->IsOverlay()) continue;
    if (best && best->canvas->SortOrder() > c->SortOrder()) break;
    Camera* camera = c->WorldCamera() != nullptr ? c->WorldCamera() : Camera::Main();
    if (camera == nullptr) continue;
    Ray ray = camera->RayThroughScreen(screenPoint);
    float t = 0.0f;
    UiVisual* g = Topmost(c->Node(), true, ray, false, t);
    if (g == nullptr) continue;
    float distance = Vec3::Distance(camera->Node()->Position(), ray.GetPoint(t));
    if (!best || distance < best->distance) best = UiRayHit{g, c, distance};
  }
  return best;
}

void UiSystem::CollectDrawItems(std::vector<UiDrawItem>& out) const {
  // Items are appended and out is not cleared, so whatever the caller left in it stays in front.
  for (Canvas* c : CanvasesInDrawOrder()) Collect(c->Node(), 1.0f, c, out);
}

}  // namespace Engine
