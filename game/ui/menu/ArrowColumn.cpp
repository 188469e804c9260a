/*
 * Moves one column a step per frame towards a fixed world point and sends it back when it crosses
 * a bound. Setup works out the bound and the restart point that OnUpdate relies on, so it has to
 * run before the first update.
 */
#include "game/ui/menu/ArrowColumn.h"

#include "engine/core/Errors.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneNode.h"
#include "engine/ui/UiRect.h"

namespace Corvane::UI::Components {

ENGINE_REFLECT(ArrowColumn) {
  type.Field("rectTransform", &ArrowColumn::rectTransform_);
  type.Field("arrowSpeed", &ArrowColumn::arrowSpeed_, Engine::NumberRange::NonNegative());
}

void ArrowColumn::OnCheckContent() {
  if (!rectTransform_) rectTransform_ = GetComponent<Engine::UiRect>();
}

void ArrowColumn::OnCreate() {
  currentPosition_ = Engine::Vec3(static_cast<float>(Engine::Screen::Width()),
                                  static_cast<float>(Engine::Screen::Height()), 0.0f);
}

float ArrowColumn::Width() const {
  const Engine::UiRect* rect = rectTransform_.Get();
  if (rect == nullptr) throw Engine::NullReferenceError("The arrow column '" + Node()->Name() + "' has no rectangle.");
  return rect->Rect().width;
}

// columnCount must be at least 1. With a field 1000 wide, a column 100 wide and 4 columns, step is
// 300: columns start at 500, 200, -100 and -400, the restart is one step further left at -700, and
// the bound is 550.
void ArrowColumn::Setup(int columnNumber, int columnCount, float arrowSpeed, float screenWidth) {
  arrowSpeed_ = arrowSpeed;
  const Engine::Vec3 p = Node()->LocalPosition();
  const float w = Width();
  finalPositionX_ = (w + screenWidth) * 0.5f;
  const float step = screenWidth / static_cast<float>(columnCount) + w * 0.5f;
  Node()->SetLocalPosition({screenWidth * 0.5f - step * static_cast<float>(columnNumber), p.y, p.z});
  firstPosition_ = Engine::Vec3(screenWidth * 0.5f - step * static_cast<float>(columnCount), p.y, p.z);
}

void ArrowColumn::OnUpdate() {
  Engine::SceneNode* node = Node();
  node->SetPosition(Engine::Vec3::StepTowards(node->Position(), currentPosition_, arrowSpeed_));
  // The step is taken in world space, but the bound is compared in the parent's space, where Setup
  // computed it.
  if (node->LocalPosition().x >= finalPositionX_) node->SetLocalPosition(firstPosition_);
}

}  // namespace Corvane::UI::Components
