#pragma once
// ArrowGround: the endless field of arrow columns behind the menu screen (and the final
// screen). The first Setup builds the field from the column template, as many columns as fit
// across the field with the given gap; from then on the columns run on their own, and later
// Setups (every return to the menu) change nothing, so the field is never doubled.
//
// Placement used by the menu's templates (UI/Menu/ArrowField): the field's node sits on the
// diagonal that ends in the screen's top-right corner, turned so that its local x points along
// that diagonal towards the corner. Each column moves towards the corner, which keeps it on
// its own line of travel, and wraps a little before the corner. Columns are long strips across
// the diagonal, so at the wrap a column only touches the screen at the corner itself.
#include "engine/assets/Reflection.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/menu/ArrowColumn.h"

namespace Engine {
class UiRect;
}

namespace Corvane::UI::Components {

class ArrowGround : public Engine::Component {
  ENGINE_REFLECTED(ArrowGround);

 public:
  // More columns than this is a content fault (a zero-wide column, a negative gap).
  static constexpr double MAX_COLUMNS = 1024.0;

  // Builds the field once: ceil(field width / (column width + gap)) columns under this node.
  // A column template, a column rectangle and a field rectangle must be set
  // (Engine::NullReferenceError otherwise); a count outside 1..MAX_COLUMNS is an ArgumentError.
  void Setup(int distanceBetweenColumns, float arrowSpeed);

  bool IsArrowsAdd() const { return isArrowsAdd_; }
  // The column created last.
  ArrowColumn* LastArrowColumn() const { return arrowColumn_.Get(); }

 private:
  Engine::TemplateRef<ArrowColumn> arrowColumnPrefab_;
  // Its width is the width of one column.
  Engine::Ref<Engine::UiRect> arrowColumnRect_;
  // Its width is the width of the field.
  Engine::Ref<Engine::UiRect> menuScreenRectTransform_;
  Engine::Ref<ArrowColumn> arrowColumn_;
  bool isArrowsAdd_ = false;
};

}  // namespace Corvane::UI::Components
