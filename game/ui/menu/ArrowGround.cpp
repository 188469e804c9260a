/*
 * Fills the field with columns in one go: Setup measures the field and one column, derives a
 * count, then instantiates and places each column. After that each column moves itself, and a flag
 * turns later calls into no-ops.
 */
#include "game/ui/menu/ArrowGround.h"

#include <cmath>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "engine/ui/UiRect.h"

namespace Corvane::UI::Components {

ENGINE_REFLECT(ArrowGround) {
  type.Field("arrowColumnPrefab", &ArrowGround::arrowColumnPrefab_);
  type.Field("arrowColumnRect", &ArrowGround::arrowColumnRect_);
  type.Field("menuScreenRectTransform", &ArrowGround::menuScreenRectTransform_);
}

namespace {
float WidthOf(const Engine::Ref<Engine::UiRect>& rect, const char* what) {
  const Engine::UiRect* r = rect.Get();
  if (r == nullptr) throw Engine::NullReferenceError(std::string("The arrow field has no ") + what + ".");
  return r->Rect().width;
}
}  // namespace

void ArrowGround::Setup(int distanceBetweenColumns, float arrowSpeed) {
  if (isArrowsAdd_) return;
  if (!arrowColumnPrefab_) throw Engine::NullReferenceError("The arrow field has no column template.");
  const float screenWidth = WidthOf(menuScreenRectTransform_, "field rectangle");
  const float w = WidthOf(arrowColumnRect_, "column rectangle");
  const float span = w + static_cast<float>(distanceBetweenColumns);
  // Rounds up so the field is covered: width 1000, column 100 and gap 60 give 1000 / 160 = 6.25,
  // so 7 columns. A zero or negative span becomes a count of 0, which the range check rejects.
  const double count = span > 0.0f ? std::ceil(static_cast<double>(screenWidth / span)) : 0.0;
  // A count below one would divide by zero in the columns' step; a span next to nothing (a
  // gap that cancels the column's width) would ask for millions of columns.
  if (!(count >= 1.0 && count <= MAX_COLUMNS))
    throw Engine::ArgumentError("The arrow field fits no sensible number of columns: field width " +
                                std::to_string(screenWidth) + ", column width " + std::to_string(w) + ", gap " +
                                std::to_string(distanceBetweenColumns) + ".");
  // Converted only after the range check, which is written as a negated "inside" so that NaN fails
  // too.
  const int columnCount = static_cast<int>(count);
  for (int columnNumber = 0; columnNumber < columnCount; ++columnNumber) {
    ArrowColumn* column = arrowColumnPrefab_.Instantiate(Node());
    arrowColumn_ = column;
    column->Setup(columnNumber, columnCount, arrowSpeed, screenWidth);
  }
  // Set last, so a Setup refused by the checks above can be tried again.
  isArrowsAdd_ = true;
}

}  // namespace Corvane::UI::Components
