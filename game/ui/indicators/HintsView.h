#pragma once
// HintsView: the damage numbers that rise from the character or an enemy when it is hit. Each hit
// shows its own number, a copy of the hidden hintText label, which rises, fades in from
// transparentColor to the label's own colour along transparentAnimationCurve and goes after
// damagePointsMovementTime seconds. Nothing limits how many numbers exist at once, but the labels
// started in one frame are stacked stackSpacing apart instead of on top of each other. A number
// that has gone is kept hidden and shown again for a later hit, by this view or any other whose
// hint text is the same (HintLabelShelves), so a steady fight makes no new labels. The first view
// of a kind fills its shelf with LABELS_AHEAD hidden labels as it is made (with its chunk or its
// level), so the first hits of a fight make none either.
#include <cstdint>
#include <string>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/math/Rgba.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Text.h"

namespace Corvane::UI {

class HintLabel;
struct HintLabelShelf;

class HintsView : public Engine::Component {
  ENGINE_REFLECTED(HintsView);

 public:
  // Labels a shelf is given before its first number is shown: more than a fight keeps rising at
  // once (the bot's levels need up to 17); past it a hit makes a new label, kept for later.
  static constexpr int LABELS_AHEAD = 24;

  // Shows one damage number: "-25" for 25, "-12.5" for 12.5.
  void Setup(float damage);
  // Shows blockedText ("Blocked") in blockedColor, blockedScale the size of a number, instead of
  // a number: a hit the shield took.
  void ShowBlocked();
  // How many labels this view has started in the current frame; each one after the first
  // starts stackSpacing higher than the one before, so hits of one frame stay readable.
  int LabelsThisFrame() const { return labelsThisFrame_; }

  void SetHintText(Engine::Text* text) { hintText_ = text; }
  void SetRootTransform(Engine::UiRect* rect) { rootTransform_ = rect; }
  void SetMotion(float distance, float time, Engine::Curve curve, Engine::Rgba transparentColor) {
    damagePointsMovementDistance_ = distance;
    damagePointsMovementTime_ = time;
    transparentAnimationCurve_ = std::move(curve);
    transparentColor_ = transparentColor;
  }

  // Hides the hint text and finds the shelf for its kind as soon as the view is made (a chunk's
  // or a spawned enemy's making, not the frame of its first hit).
  void OnCreate() override;
  void OnStart() override;

  // "-{damage}" with the number in its shortest general form.
  static std::string DamageText(float damage);

 private:
  void CreateHint(float damage);
  // A rising label of `text` fading in to `color`, `scale` times the label's size, started
  // `lift` higher than the view and above the ones made earlier in the frame.
  void CreateLabel(const std::string& text, const Engine::Rgba& color, float scale, float lift);
  // A label at the view, shown: one from the shelf, or a new copy of the hint text.
  HintLabel* CreateTextHint();
  HintLabelShelf& Shelf();
  // Makes hidden labels for the shelf until it has LABELS_AHEAD.
  void StockShelf();
  // A new label copied from the hint text, at the view, hidden.
  HintLabel* MakeLabel(const Engine::Quat& rotation);

  Engine::Ref<Engine::Text> hintText_;
  float damagePointsMovementDistance_ = 1.0f;
  float damagePointsMovementTime_ = 1.0f;
  Engine::Curve transparentAnimationCurve_ = Engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  Engine::Rgba transparentColor_ = Engine::Rgba::Clear();
  Engine::Ref<Engine::UiRect> rootTransform_;
  // Taken before the first frame.
  float transparentAnimationCurveTotalTime_ = 0.0f;
  Engine::Rgba baseColor_ = Engine::Rgba::White();
  std::string blockedText_ = "Blocked";
  Engine::Rgba blockedColor_{0.2f, 0.62f, 1.0f, 1.0f};
  float blockedScale_ = 0.5f;  // a word is wider than a number: drawn this much smaller
  float blockedLift_ = 1.1f;   // and starts this much higher, clear of the health bar
  float stackSpacing_ = 0.35f;
  uint64_t labelFrame_ = UINT64_MAX;
  int labelsThisFrame_ = 0;
  HintLabelShelf* shelf_ = nullptr;  // the world's, found on first use
};

}  // namespace Corvane::UI
