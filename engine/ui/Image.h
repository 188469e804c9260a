#pragma once
// Image: a sprite (or a plain rectangle) in a colour. A simple image fills its rectangle; a
// filled image shows only a fraction of it, for progress and health bars and radial timers:
//   Horizontal   from the left (origin 0) or the right (1)
//   Vertical     from the bottom (0) or the top (1)
//   Radial90     a quarter turn about a corner: bottom-left 0, top-left 1, top-right 2, bottom-right 3
//   Radial180    a half turn about an edge's middle: bottom 0, left 1, top 2, right 3
//   Radial360    a full turn about the centre, starting at the bottom 0, right 1, top 2, left 3
// Radial fills turn clockwise or not; angles are measured in the rectangle's normalised space,
// so a radial fill looks the same on a stretched rectangle. With preserveAspect and a sprite of
// known size, the picture keeps its proportions, fitted inside the rectangle and placed by the
// rectangle's pivot.
#include "engine/assets/Reflection.h"
#include "engine/ui/UiVisual.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace Engine {

enum class ImageType { Simple, Filled };
enum class ImageFillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image final : public UiVisual {
 public:
  ENGINE_REFLECTED(Image);
  ENGINE_COMPONENT_KIND(Image, ComponentKind::Image);
  Image() { MarkKind(KIND); }

  const Engine::Sprite& Sprite() const { return sprite_; }
  // A copy goes into the image's own sprite, whose path keeps its room: a flip-book showing
  // frame after frame allocates nothing once its longest name has been shown.
  void SetSprite(const Engine::Sprite& sprite) { sprite_ = sprite; }
  void SetSprite(Engine::Sprite&& sprite) { sprite_ = std::move(sprite); }
  ImageType Type() const { return type_; }
  void SetType(ImageType type) { type_ = type; }
  ImageFillMethod FillMethod() const { return fillMethod_; }
  void SetFillMethod(ImageFillMethod method) { fillMethod_ = method; }
  float FillAmount() const { return fillAmount_; }
  // Clamped to 0..1 (NaN counts as 0).
  void SetFillAmount(float amount);
  // See the table above; values outside the method's range wrap around.
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

  // The part of the rectangle the picture covers (the whole rectangle unless the aspect is
  // preserved), in the rectangle's local space.
  Engine::Rect DrawRect() const;
  void PopulateMesh(UiMesh& mesh) const override;
  void OnCheckContent() override { SetFillAmount(fillAmount_); }

 private:
  void AddRadial(UiMesh& mesh, const Engine::Rect& r) const;

  Engine::Sprite sprite_;
  ImageType type_ = ImageType::Simple;
  ImageFillMethod fillMethod_ = ImageFillMethod::Radial360;
  float fillAmount_ = 1.0f;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace Engine
