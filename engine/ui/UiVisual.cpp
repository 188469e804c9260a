/*
 * Supplies a graphic's default mesh and hit area, both read from the UiRect on its node, so the
 * two cover the same area unless overridden.
 */
#include "engine/ui/UiVisual.h"

#include "engine/core/SceneNode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"

namespace Engine {

ENGINE_REFLECT(UiVisual) {
  type.Field("color", &UiVisual::color_);
  type.Field("receivesPointer", &UiVisual::receivesPointer_);
}

void UiVisual::OnCreate() {
  if (Node()->GetComponent<UiRect>() == nullptr) Node()->AddComponent<UiRect>();
}

UiRect* UiVisual::GetUiRect() const { return Node()->GetComponent<UiRect>(); }

Canvas* UiVisual::GetCanvas() const {
  Canvas* found = nullptr;
  // The walk goes on past a match, so the outermost of nested canvases wins.
  for (SceneNode* n = Node(); n != nullptr; n = n->Parent())
    if (Canvas* c = n->GetComponent<Canvas>()) found = c;
  return found;
}

Rgba UiVisual::DrawColor() const {
  Rgba c = color_;
  // Fades the copy only: alpha 0.5 under an effective 0.5 gives 0.25.
  c.a *= UiGroup::EffectiveAlpha(Node());
  return c;
}

void UiVisual::PopulateMesh(UiMesh& mesh) const {
  mesh.Clear();
  if (const UiRect* rt = GetUiRect()) mesh.AddQuad(rt->Rect(), {0, 0, 1, 1});
}

bool UiVisual::HitTest(Vec2 localPoint) const {
  const UiRect* rt = GetUiRect();
  return rt != nullptr && rt->Rect().Contains(localPoint);
}

}  // namespace Engine
