#include "engine/ui/CanvasFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "engine/math/Scalar.h"
#include "engine/ui/Canvas.h"

namespace Engine {

ENGINE_REFLECT_ENUM(CanvasScaleMode, {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                    {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"});
ENGINE_REFLECT_ENUM(ScreenMatchMode, {ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
                    {ScreenMatchMode::Expand, "Expand"}, {ScreenMatchMode::Shrink, "Shrink"});

ENGINE_REFLECT(CanvasFit) {
  type.Field("scaleMode", &CanvasFit::scaleMode_);
  type.Field("scaleFactor", &CanvasFit::scaleFactor_);
  type.Field("referenceResolution", &CanvasFit::referenceResolution_);
  type.Field("screenMatchMode", &CanvasFit::matchMode_);
  type.Field("matchWidthOrHeight", &CanvasFit::match_);
}

void CanvasFit::OnCheckContent() {
  SetScaleFactor(scaleFactor_);
  SetReferenceResolution(referenceResolution_);
  SetMatchWidthOrHeight(match_);
}

void CanvasFit::SetScaleMode(CanvasScaleMode mode) {
  scaleMode_ = mode;
  RefreshCanvas();
}

void CanvasFit::SetScaleFactor(float factor) {
  if (!(factor > 0.0f)) throw ArgumentOutOfRangeError("factor", "A canvas scale factor must be greater than 0.");
  scaleFactor_ = factor;
  RefreshCanvas();
}

void CanvasFit::SetReferenceResolution(Vec2 resolution) {
  if (!(resolution.x > 0.0f && resolution.y > 0.0f))
    throw ArgumentOutOfRangeError("resolution", "A reference resolution must be greater than 0 on both sides.");
  referenceResolution_ = resolution;
  RefreshCanvas();
}

void CanvasFit::SetMatchMode(ScreenMatchMode mode) {
  matchMode_ = mode;
  RefreshCanvas();
}

void CanvasFit::SetMatchWidthOrHeight(float match) {
  match_ = Scalar::ClampUnit(match);
  RefreshCanvas();
}

float CanvasFit::ComputeScaleFactor(Vec2 screenSize) const {
  if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) return scaleFactor_;
  if (!(screenSize.x > 0.0f && screenSize.y > 0.0f)) return 1.0f;
  float wide = screenSize.x / referenceResolution_.x;
  float tall = screenSize.y / referenceResolution_.y;
  switch (matchMode_) {
    case ScreenMatchMode::Expand:
      return std::min(wide, tall);
    case ScreenMatchMode::Shrink:
      return std::max(wide, tall);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  return std::exp2(Scalar::LerpUnbounded(std::log2(wide), std::log2(tall), match_));
}

void CanvasFit::RefreshCanvas() {
  if (Node() == nullptr) return;
  if (Canvas* canvas = Node()->GetComponent<Canvas>()) canvas->Refresh();
}

}  // namespace Engine
