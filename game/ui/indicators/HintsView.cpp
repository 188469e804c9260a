#include "game/ui/indicators/HintsView.h"

#include "engine/core/Format.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "game/ui/indicators/NodeCopier.h"

namespace Corvane::UI {

ENGINE_REFLECT(HintsView) {
  type.Field("hintText", &HintsView::hintText_);
  type.Field("damagePointsMovementDistance", &HintsView::damagePointsMovementDistance_);
  type.Field("damagePointsMovementTime", &HintsView::damagePointsMovementTime_, Engine::NumberRange::Positive());
  type.Field("transparentAnimationCurve", &HintsView::transparentAnimationCurve_);
  type.Field("transparentColor", &HintsView::transparentColor_);
  type.Field("rootTransform", &HintsView::rootTransform_);
  type.Field("blockedText", &HintsView::blockedText_);
  type.Field("blockedColor", &HintsView::blockedColor_);
  type.Field("blockedScale", &HintsView::blockedScale_);
  type.Field("blockedLift", &HintsView::blockedLift_);
  type.Field("stackSpacing", &HintsView::stackSpacing_);
}

std::string HintsView::DamageText(float damage) { return Engine::Format("-{0}", damage); }

void HintsView::OnStart() {
  hintText_->SetText("");
  baseColor_ = hintText_->Color();
  hintText_->Node()->SetActive(false);
  Node()->SetRotation(Engine::Quat::Identity());
  transparentAnimationCurveTotalTime_ = transparentAnimationCurve_.LastKey().time;
}

void HintsView::Setup(float damage) { CreateHint(damage); }

void HintsView::CreateHint(float damage) { CreateLabel(DamageText(damage), baseColor_, 1.0f, 0.0f); }

void HintsView::ShowBlocked() { CreateLabel(blockedText_, blockedColor_, blockedScale_, blockedLift_); }

void HintsView::CreateLabel(const std::string& label, const Engine::Rgba& color, float scale, float lift) {
  const uint64_t frame = Engine::Time::FrameCount();
  if (frame != labelFrame_) {
    labelFrame_ = frame;
    labelsThisFrame_ = 0;
  }
  Engine::Text* text = CreateTextHint();
  text->SetText(label);
  if (labelsThisFrame_ > 0)
    text->Node()->Translate(Engine::Vec3::Up() * (stackSpacing_ * static_cast<float>(labelsThisFrame_)));
  ++labelsThisFrame_;
  if (scale != 1.0f) text->Node()->SetLocalScale(text->Node()->LocalScale() * scale);
  if (lift != 0.0f) text->Node()->Translate(Engine::Vec3::Up() * lift);
  CreateHidingSequences(text->Node(), text, color, scale);
}

Engine::Text* HintsView::CreateTextHint() {
  const Engine::Quat rotation = rootTransform_ ? rootTransform_->Node()->Rotation() : Node()->Rotation();
  Engine::SceneNode* copy = NodeCopier::Copy(*hintText_->Node(), nullptr, Node()->Position(), rotation);
  copy->SetActive(true);
  Engine::Text* text = copy->GetComponent<Engine::Text>();
  text->SetColor(baseColor_);
  if (Engine::UiRect* rect = text->GetUiRect()) rect->SetSizeOffset({1.0f, 1.0f});
  return text;
}

void HintsView::CreateHidingSequences(Engine::SceneNode* root, Engine::Text* text, const Engine::Rgba& color,
                                      float scale) {
  Engine::World* world = GetWorld();
  auto& tweens = Engine::TweenManager::For(*world);
  const float y0 = root->Position().y;
  const float d = damagePointsMovementDistance_;
  const float T = damagePointsMovementTime_;

  text->SetColor(transparentColor_);
  // The curve's whole length is stretched over the number's life; its value is the share of
  // the label's own colour against the transparent one.
  Engine::EaseFunction fade = [curve = transparentAnimationCurve_, scale = transparentAnimationCurveTotalTime_ / T](
                                  float elapsed, float) { return curve.Evaluate(scale * elapsed); };
  Engine::Ref<Engine::Text> textRef = text;
  Engine::Tween colorTween =
      tweens.To([textRef] { return textRef->Color(); },
                [textRef](const Engine::Rgba& c) {
                  if (Engine::Text* t = textRef.Get()) t->SetColor(c);
                },
                color, T)
          .BindTo(text)
          .WithEasing(std::move(fade));

  Engine::Ref<Engine::SceneNode> rootRef = root;
  Engine::Sequence sequence = tweens.CreateSequence();
  sequence.Append(tweens.MoveLocalAxis(root, Engine::Axis::Y, y0 + d, T))
      .Join(colorTween)
      .Join(tweens.Scale(root, Engine::Vec3::One() * scale, T))
      .InsertCall(T, [world, rootRef] {
        if (Engine::SceneNode* node = rootRef.Get()) world->Destroy(node);
      });
}

}  // namespace Corvane::UI
