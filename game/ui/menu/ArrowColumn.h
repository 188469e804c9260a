#pragma once
// ArrowColumn: one column of the decorative arrow field behind the menu and final screens. The
// column drifts every frame towards the screen's top-right corner and, once its local x has
// passed the field's right bound, jumps back to the left end of the field, so a handful of
// columns make an endless scroll.
//
// The speed is a distance per frame in screen pixels, not scaled by the frame time: the field
// is decoration and its pace follows the frame rate. The field's node must be placed so that a
// column's local x reaches the bound before the column reaches the corner, or the column stops
// there (ArrowGround's header describes the placement the menu uses).
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace Engine {
class UiRect;
}

namespace Corvane::UI::Components {

class ArrowColumn : public Engine::Component {
  ENGINE_REFLECTED(ArrowColumn);

 public:
  // Places column `columnNumber` of `columnCount` across a field `screenWidth` wide (in the
  // field's units) and sets the wrap: the bound is (w + screenWidth) / 2, the restart position
  // screenWidth / 2 - step * columnCount, with step = screenWidth / columnCount + w / 2 and w
  // the column's own width.
  void Setup(int columnNumber, int columnCount, float arrowSpeed, float screenWidth);

  float ArrowSpeed() const { return arrowSpeed_; }
  const Engine::Vec3& FirstPosition() const { return firstPosition_; }
  float FinalPositionX() const { return finalPositionX_; }
  // The world point the column moves towards: (screen width, screen height, 0) in pixels, as
  // the screen was when the column was created.
  const Engine::Vec3& CurrentPosition() const { return currentPosition_; }
  Engine::UiRect* GetUiRect() const { return rectTransform_.Get(); }

  void OnCreate() override;
  void OnUpdate() override;
  // Takes the UiRect of its own node when content leaves the field empty.
  void OnCheckContent() override;

 private:
  float Width() const;

  Engine::Ref<Engine::UiRect> rectTransform_;
  float arrowSpeed_ = 0.0f;
  Engine::Vec3 firstPosition_;
  float finalPositionX_ = 0.0f;
  Engine::Vec3 currentPosition_;
};

}  // namespace Corvane::UI::Components
