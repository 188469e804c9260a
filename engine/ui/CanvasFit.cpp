/*
 * Works out how many screen pixels one canvas unit takes and has the canvas on the same node refit
 * whenever a setting changes. Each setter stores its value and calls RefreshCanvas;
 * Canvas::Refresh then calls back into ComputeScaleFactor with the screen size, so a new value
 * must be stored before the refresh.
 */
#include "engine/ui/CanvasFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "engine/math/Scalar.h"
#include "engine/ui/Canvas.h"

namespace Engine {

ENGINE_REFLECT_ENUM(CanvasScaleMode, {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                    {CanvasScaleMode::ScaleWithScreen, "ScaleWithScreen"});
ENGINE_REFLECT_ENUM(ScreenFitMode, {ScreenFitMode::BlendWidthAndHeight, "BlendWidthAndHeight"},
                    {ScreenFitMode::Expand, "Expand"}, {ScreenFitMode::Shrink, "Shrink"});

ENGINE_REFLECT(CanvasFit) {
  type.Field("scaleMode", &CanvasFit::scaleMode_);
  type.Field("scaleFactor", &CanvasFit::scaleFactor_, NumberRange::Positive());
  type.Field("designResolution", &CanvasFit::designResolution_, NumberRange::Positive());
  type.Field("screenFitMode", &CanvasFit::matchMode_);
  type.Field("widthHeightBlend", &CanvasFit::match_);
}

void CanvasFit::OnCheckContent() {
  // Reflection binds the fields directly, past the setters. Passing each value through its own
  // setter applies the same checks: bad sizes throw, and the blend is clamped.
  SetScaleFactor(scaleFactor_);
  SetDesignResolution(designResolution_);
  SetBlendWidthAndHeight(match_);
}

void CanvasFit::SetScaleMode(CanvasScaleMode mode) {
  scaleMode_ = mode;
  RefreshCanvas();
}

void CanvasFit::SetScaleFactor(float factor) {
  // The negated comparison rejects NaN too, and throwing before the assignment keeps the old
  // factor.
  if (!(factor > 0.0f)) throw ArgumentOutOfRangeError("factor", "A canvas scale factor must be greater than 0.");
  scaleFactor_ = factor;
  RefreshCanvas();
}

void CanvasFit::SetDesignResolution(Vec2 resolution) {
  if (!(resolution.x > 0.0f && resolution.y > 0.0f))
    throw ArgumentOutOfRangeError("resolution", "A reference resolution must be greater than 0 on both sides.");
  designResolution_ = resolution;
  RefreshCanvas();
}

void CanvasFit::SetMatchMode(ScreenFitMode mode) {
  matchMode_ = mode;
  RefreshCanvas();
}

void CanvasFit::SetBlendWidthAndHeight(float match) {
  match_ = Scalar::ClampUnit(match);
  RefreshCanvas();
}

float CanvasFit::ComputeScaleFactor(Vec2 screenSize) const {
  if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) return scaleFactor_;
  // An empty screen has no usable ratio, and its logarithm would be minus infinity.
  if (!(screenSize.x > 0.0f && screenSize.y > 0.0f)) return 1.0f;
  float wide = screenSize.x / designResolution_.x;
  float tall = screenSize.y / designResolution_.y;
  switch (matchMode_) {
    case ScreenFitMode::Expand:
      return std::min(wide, tall);
    case ScreenFitMode::Shrink:
      return std::max(wide, tall);
    case ScreenFitMode::BlendWidthAndHeight:
      break;
  }
  // Averaging logarithms treats doubling and halving as equal steps. For a 1080 x 1920 design on a
  // 2160 x 1920 screen the ratios are 2 and 1; a blend of 0.5 gives 2^0.5, about 1.41, not 1.5.
  return std::exp2(Scalar::LerpUnbounded(std::log2(wide), std::log2(tall), match_));
}

void CanvasFit::RefreshCanvas() {
  if (Node() == nullptr) return;
  if (Canvas* canvas = Node()->GetComponent<Canvas>()) canvas->Refresh();
}

}  // namespace Engine
