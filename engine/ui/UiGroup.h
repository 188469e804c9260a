#pragma once
// UiGroup: settings for a whole UI subtree at once, as screens and popups use for fades:
// an alpha that multiplies every graphic below, whether the controls below are interactable,
// and whether the graphics below catch the pointer at all. Groups nest: each multiplies (or, for
// the flags, ands) with the groups above it, unless it ignores its parent groups. Only active,
// enabled groups count.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"

namespace Engine {

class SceneNode;

class UiGroup final : public Component {
 public:
  ENGINE_REFLECTED(UiGroup);
  ENGINE_COMPONENT_KIND(UiGroup, ComponentKind::UiGroup);
  UiGroup() { MarkKind(KIND); }

  float Alpha() const { return alpha_ >= 0.0f ? (alpha_ <= 1.0f ? alpha_ : 1.0f) : 0.0f; }
  // Clamped to 0..1.
  void SetAlpha(float alpha);
  void OnCheckContent() override { SetAlpha(alpha_); }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  bool BlocksPointer() const { return blocksPointer_; }
  void SetBlocksPointer(bool v) { blocksPointer_ = v; }
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

  // The combined effect of the groups on `node` and above it.
  static float EffectiveAlpha(const SceneNode* node);
  static bool AllowsInteraction(const SceneNode* node);
  static bool AllowsRaycasts(const SceneNode* node);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksPointer_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace Engine
