#pragma once
// CanvasFit: how big a screen-space canvas's units are on the screen. With a constant pixel
// size one unit is ScaleFactor() pixels on every screen. Scaling with the screen size lays the
// interface out for a reference resolution (1080 x 1920, the portrait phone the art is drawn
// for) and scales it to the real screen:
//   - BlendWidthAndHeight blends, in log space, between fitting the width (0) and fitting the
//     height (1), so a screen of another shape scales by a geometric mean in between;
//   - Expand takes the smaller of the two ratios (the whole reference area stays visible);
//   - Shrink takes the larger (the reference area fills the screen, its edges may be cut).
// On a world-space canvas the scaler does nothing: world canvases are sized in world units by
// their node's scale.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

namespace Engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreen };
enum class ScreenFitMode { BlendWidthAndHeight, Expand, Shrink };

class CanvasFit final : public Component {
 public:
  ENGINE_REFLECTED(CanvasFit);

  static constexpr Vec2 DEFAULT_REFERENCE_RESOLUTION{1080.0f, 1920.0f};

  CanvasScaleMode ScaleMode() const { return scaleMode_; }
  void SetScaleMode(CanvasScaleMode mode);
  // Pixels per canvas unit with a constant pixel size; ArgumentOutOfRangeError unless > 0.
  float ScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor);
  // ArgumentOutOfRangeError unless both sides are > 0.
  Vec2 DesignResolution() const { return designResolution_; }
  void SetDesignResolution(Vec2 resolution);
  ScreenFitMode MatchMode() const { return matchMode_; }
  void SetMatchMode(ScreenFitMode mode);
  // 0 fits the width, 1 the height; clamped to 0..1.
  float BlendWidthAndHeight() const { return match_; }
  void SetBlendWidthAndHeight(float match);

  // Screen pixels per canvas unit on a screen of this size.
  float ComputeScaleFactor(Vec2 screenSize) const;

  // Content checks: the scale factor and reference resolution must be positive.
  void OnCheckContent() override;
  void OnEnable() override { RefreshCanvas(); }
  void OnDisable() override { RefreshCanvas(); }

 private:
  void RefreshCanvas();

  CanvasScaleMode scaleMode_ = CanvasScaleMode::ConstantPixelSize;
  float scaleFactor_ = 1.0f;
  Vec2 designResolution_ = DEFAULT_REFERENCE_RESOLUTION;
  ScreenFitMode matchMode_ = ScreenFitMode::BlendWidthAndHeight;
  float match_ = 0.0f;
};

}  // namespace Engine
