#pragma once
// HintLabel: one rising damage number (or "Blocked") of a HintsView, made once and shown again
// for later hits. Rise starts it where its node is: over `seconds` of game time it goes
// `distance` up and from its scale to `scale` (both eased out), and its text's colour goes from
// the colour it has to `to` by the fade curve, read at `fadeSpan` times the seconds elapsed. From the frame it starts in, it
// moves from the next frame on; the frame after the one in which it reached its end it is put
// back on its shelf (hidden), or destroyed when the shelf is gone with its world.
//
// The motion is the one the number's tweens used to play (the same easing, the same clock, the
// same frames), kept here so showing a number again allocates nothing.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Curve.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Text.h"

namespace Corvane::UI {

class HintLabel;

// Hidden labels that are all copies of the same hint text, ready to be shown again.
struct HintLabelShelf {
  std::vector<Engine::Ref<HintLabel>> idle;
  int made = 0;  // labels made for this shelf, shown or idle
};

// The world's shelves, one per kind of hint text (see NodeCopier::Signature): every enemy of a
// kind shows its numbers from the same labels, so a new enemy's first hit makes none.
class HintLabelShelves final : public Engine::WorldSystem {
 public:
  static HintLabelShelves& For(Engine::World& world);
  // The shelf for `key`, made empty on first asking; it lives as long as the world.
  HintLabelShelf& Shelf(const std::string& key);

 private:
  std::map<std::string, HintLabelShelf> shelves_;
};

class HintLabel final : public Engine::Component {
  ENGINE_REFLECTED(HintLabel);

 public:
  struct Motion {
    float distance = 1.0f;
    float seconds = 1.0f;
    float scale = 1.0f;
    Engine::Rgba to = Engine::Rgba::White();
    float fadeSpan = 1.0f;
  };

  // `fade` is copied (into the storage the label already has, once it has shown a number).
  void Rise(Engine::Text* text, const Motion& motion, const Engine::Curve& fade, HintLabelShelf* shelf);
  bool IsRising() const { return rising_; }
  // The label's text (on its node), given when the label is made.
  Engine::Text* GetText() const { return text_.Get(); }
  void SetText(Engine::Text* text) { text_ = text; }
  // Gives a label made ahead the room its first rise copies `fade` into.
  void Prepare(const Engine::Curve& fade) { fade_ = fade; }

  void OnUpdate() override;
  void OnAfterUpdate() override;

 private:
  // Shows the state at `elapsed` seconds of the rise (clamped to its end).
  void Show(double elapsed);
  void PutAway();

  Engine::Ref<Engine::Text> text_;
  Motion motion_;
  Engine::Curve fade_;
  Engine::Rgba from_ = Engine::Rgba::Clear();
  HintLabelShelf* shelf_ = nullptr;
  float startY_ = 0.0f;
  float endY_ = 0.0f;
  Engine::Vec3 startScale_ = Engine::Vec3::One();
  double elapsed_ = 0.0;
  uint64_t startFrame_ = 0;
  uint64_t endFrame_ = 0;
  bool rising_ = false;
  bool ended_ = false;
};

}  // namespace Corvane::UI
