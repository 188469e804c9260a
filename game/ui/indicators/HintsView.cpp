#include "game/ui/indicators/HintsView.h"

#include "engine/core/Format.h"
#include "engine/core/World.h"
#include "game/ui/indicators/HintLabel.h"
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

// Short enough for the string's own storage: a number costs no allocation.
std::string HintsView::DamageText(float damage) { return "-" + Engine::ToDisplayString(damage); }

void HintsView::OnCreate() {
  if (!hintText_) return;  // given later (made in code): found at the start or the first hit
  hintText_->SetText("");
  hintText_->Node()->SetActive(false);
  StockShelf();
}

void HintsView::OnStart() {
  hintText_->SetText("");
  baseColor_ = hintText_->Color();
  hintText_->Node()->SetActive(false);
  Node()->SetRotation(Engine::Quat::Identity());
  transparentAnimationCurveTotalTime_ = transparentAnimationCurve_.LastKey().time;
  Shelf();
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
  HintLabel* hint = CreateTextHint();
  Engine::Text* text = hint->GetText();
  text->SetText(label);
  if (labelsThisFrame_ > 0)
    text->Node()->Translate(Engine::Vec3::Up() * (stackSpacing_ * static_cast<float>(labelsThisFrame_)));
  ++labelsThisFrame_;
  if (scale != 1.0f) text->Node()->SetLocalScale(text->Node()->LocalScale() * scale);
  if (lift != 0.0f) text->Node()->Translate(Engine::Vec3::Up() * lift);
  // The curve's whole length is stretched over the number's life; its value is the share of
  // the label's own colour against the transparent one.
  text->SetColor(transparentColor_);
  HintLabel::Motion motion;
  motion.distance = damagePointsMovementDistance_;
  motion.seconds = damagePointsMovementTime_;
  motion.scale = scale;
  motion.to = color;
  motion.fadeSpan = transparentAnimationCurveTotalTime_ / damagePointsMovementTime_;
  hint->Rise(text, motion, transparentAnimationCurve_, &Shelf());
}

HintLabelShelf& HintsView::Shelf() {
  if (shelf_ == nullptr) {
    // Copies of equal hint texts are equal: views whose texts say the same share their labels.
    // One whose text cannot be told apart that way keeps a shelf of its own.
    const std::optional<std::string> signature = NodeCopier::Signature(*hintText_->Node());
    const std::string key = signature ? *signature : "view " + std::to_string(Id().index) + "/" +
                                                         std::to_string(Id().generation);
    shelf_ = &HintLabelShelves::For(*GetWorld()).Shelf(key);
  }
  return *shelf_;
}

void HintsView::StockShelf() {
  HintLabelShelf& shelf = Shelf();
  if (shelf.made >= LABELS_AHEAD) return;
  shelf.idle.reserve(static_cast<size_t>(LABELS_AHEAD));
  const Engine::Quat rotation = rootTransform_ ? rootTransform_->Node()->Rotation() : Node()->Rotation();
  while (shelf.made < LABELS_AHEAD) shelf.idle.emplace_back(MakeLabel(rotation));
}

HintLabel* HintsView::MakeLabel(const Engine::Quat& rotation) {
  HintLabelShelf& shelf = Shelf();
  Engine::SceneNode* copy = NodeCopier::Copy(*hintText_->Node(), nullptr, Node()->Position(), rotation);
  copy->SetActive(false);
  auto* hint = copy->AddComponent<HintLabel>();
  hint->SetText(copy->GetComponent<Engine::Text>());
  hint->Prepare(transparentAnimationCurve_);
  ++shelf.made;
  // Every label of the shelf can be back on it at once.
  if (shelf.idle.capacity() < static_cast<size_t>(shelf.made)) shelf.idle.reserve(static_cast<size_t>(shelf.made) * 2);
  return hint;
}

HintLabel* HintsView::CreateTextHint() {
  const Engine::Quat rotation = rootTransform_ ? rootTransform_->Node()->Rotation() : Node()->Rotation();
  HintLabelShelf& shelf = Shelf();
  HintLabel* hint = nullptr;
  while (hint == nullptr && !shelf.idle.empty()) {
    hint = shelf.idle.back().Get();
    shelf.idle.pop_back();
    if (hint != nullptr && hint->GetText() == nullptr) hint = nullptr;  // its text is gone
  }
  if (hint != nullptr) {
    // As a new copy would be: the hint text's scale, at the view.
    Engine::SceneNode* node = hint->Node();
    node->SetLocalScale(hintText_->Node()->LocalScale());
    node->SetPositionAndRotation(Node()->Position(), rotation);
    node->SetActive(true);
  } else {
    hint = MakeLabel(rotation);
    hint->Node()->SetActive(true);
  }
  Engine::Text* text = hint->GetText();
  text->SetColor(baseColor_);
  if (Engine::UiRect* rect = text->GetUiRect()) rect->SetSizeOffset({1.0f, 1.0f});
  return hint;
}

}  // namespace Corvane::UI
