/*
 * Plays a label's rise and then returns it for reuse. Rise records the start state and draws it,
 * OnAfterUpdate advances the clock and redraws, and OnUpdate puts the label away in a later frame
 * than the one that reached the end. Each drawn state is computed from the elapsed time and the
 * recorded start, so no error builds up between frames.
 */
#include "game/ui/indicators/HintLabel.h"

#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/tween/Easing.h"
#include "engine/tween/ValueTweenRecord.h"

namespace Corvane::UI {

ENGINE_REFLECT(HintLabel) {}

HintLabelShelves& HintLabelShelves::For(Engine::World& world) {
  if (auto* shelves = world.GetSystem<HintLabelShelves>()) return *shelves;
  return *world.AddSystem<HintLabelShelves>();
}

HintLabelShelf& HintLabelShelves::Shelf(const std::string& key) {
  // std::map never moves its elements, so a view can keep the address of its shelf while others
  // are added.
  auto [it, made] = shelves_.try_emplace(key);
  if (made) it->second.idle.reserve(16);
  return it->second;
}

void HintLabel::Rise(Engine::Text* text, const Motion& motion, const Engine::Curve& fade, HintLabelShelf* shelf) {
  text_ = text;
  motion_ = motion;
  fade_ = fade;
  from_ = text->Color();
  shelf_ = shelf;
  Engine::SceneNode* node = Node();
  startY_ = node->LocalPosition().y;
  endY_ = node->Position().y + motion_.distance;
  startScale_ = node->LocalScale();
  elapsed_ = 0.0;
  startFrame_ = Engine::Time::FrameCount();
  rising_ = true;
  ended_ = false;
  Show(0.0);
}

void HintLabel::OnUpdate() {
  // Reached its end last frame, where it was still drawn: now it goes.
  if (ended_ && Engine::Time::FrameCount() > endFrame_) PutAway();
}

void HintLabel::OnAfterUpdate() {
  if (!rising_ || ended_ || Engine::Time::FrameCount() == startFrame_) return;
  const double dt = Engine::Time::DeltaTime();
  if (dt <= 0.0) return;  // the game is paused
  elapsed_ += dt;
  const double seconds = motion_.seconds;
  if (elapsed_ >= seconds - Engine::TweenRecord::END_EPSILON) {  // where a tween ends
    // Snapped to the full length, so the last state is drawn at a ratio of exactly 1.
    elapsed_ = seconds;
    ended_ = true;
    endFrame_ = Engine::Time::FrameCount();
  }
  Show(elapsed_);
}

void HintLabel::Show(double elapsed) {
  const double seconds = motion_.seconds;
  // Ease-out: at half the time eased is 0.75, so a label with distance 2 is already 1.5 up.
  const float eased = Engine::Easing::Evaluate(Engine::Ease::OutQuad, static_cast<float>(elapsed / seconds));
  Engine::SceneNode* node = Node();
  Engine::Vec3 local = node->LocalPosition();
  local.y = Engine::Vec3::LerpUnbounded({startY_, 0.0f, 0.0f}, {endY_, 0.0f, 0.0f}, eased).x;
  node->SetLocalPosition(local);
  // The fade follows plain time, not the eased value: with fadeSpan 0.25, one second in reads the
  // curve at 0.25.
  if (Engine::Text* text = text_.Get())
    text->SetColor(
        Engine::TweenValues::Lerp(from_, motion_.to, fade_.Evaluate(motion_.fadeSpan * static_cast<float>(elapsed))));
  node->SetLocalScale(Engine::Vec3::LerpUnbounded(startScale_, Engine::Vec3::One() * motion_.scale, eased));
}

void HintLabel::PutAway() {
  rising_ = false;
  ended_ = false;
  if (shelf_ == nullptr) {
    GetWorld()->Destroy(Node());
    return;
  }
  Node()->SetActive(false);
  // Goes to the back, where HintsView takes from, so the label put away last is shown again first.
  shelf_->idle.emplace_back(this);
}

}  // namespace Corvane::UI
