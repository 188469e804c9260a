/*
 * Supplies the default look and hit area of a graphic, both taken from the rectangle of the
 * RectTransform that OnCreate makes sure is on the node.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneNode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

ENGINE_REFLECT(Graphic) {
  type.Field("color", &Graphic::color_);
  type.Field("raycastTarget", &Graphic::raycastTarget_);
}

void Graphic::OnCreate() {
  if (Node()->GetComponent<RectTransform>() == nullptr) Node()->AddComponent<RectTransform>();
}

RectTransform* Graphic::GetRectTransform() const { return Node()->GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const {
  Canvas* found = nullptr;
  // The climb does not stop at the first canvas; later finds overwrite earlier ones, so the
  // outermost wins.
  for (SceneNode* n = Node(); n != nullptr; n = n->Parent())
    if (Canvas* c = n->GetComponent<Canvas>()) found = c;
  return found;
}

Rgba Graphic::DrawColor() const {
  Rgba c = color_;
  // Only the copy is faded: alpha 0.5 under groups worth 0.5 draws at 0.25.
  c.a *= CanvasGroup::EffectiveAlpha(Node());
  return c;
}

void Graphic::PopulateMesh(UiMesh& mesh) const {
  mesh.Clear();
  if (const RectTransform* rt = GetRectTransform()) mesh.AddQuad(rt->Rect(), {0, 0, 1, 1});
}

bool Graphic::HitTest(Vec2 localPoint) const {
  const RectTransform* rt = GetRectTransform();
  return rt != nullptr && rt->Rect().Contains(localPoint);
}

}  // namespace Engine
