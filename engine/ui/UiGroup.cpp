/*
 * Folds the settings of the groups on a node and its ancestors into one answer. The three static
 * queries share one upward walk: alphas multiply, while a single false flag forbids. Where no
 * group applies, alpha is 1 and both flags allow.
 */
#include "engine/ui/UiGroup.h"

#include <cmath>

#include "engine/core/SceneNode.h"
#include "engine/math/Scalar.h"

namespace Engine {

ENGINE_REFLECT(UiGroup) {
  type.Field("alpha", &UiGroup::alpha_);
  type.Field("interactable", &UiGroup::interactable_);
  type.Field("blocksPointer", &UiGroup::blocksPointer_);
  type.Field("ignoreParentGroups", &UiGroup::ignoreParentGroups_);
}

void UiGroup::SetAlpha(float alpha) { alpha_ = std::isnan(alpha) ? 0.0f : Scalar::ClampUnit(alpha); }

namespace {
// Walks the groups from `node` upwards, stopping after a group that ignores its parents.
template <class F>
void ForEachGroup(const SceneNode* node, F&& f) {
  for (const SceneNode* n = node; n != nullptr; n = n->Parent()) {
    bool stop = false;
    for (int i = 0; i < n->ComponentCount(); ++i) {
      const UiGroup* g = Component::As<UiGroup>(n->GetComponentAt(i));
      // A disabled group is skipped entirely, so its ignoreParentGroups does not end the walk
      // either.
      if (g == nullptr || g->IsDestroyed() || !g->IsActiveAndEnabled()) continue;
      f(*g);
      // The walk ends only after this node's remaining components, so groups beside this one still
      // count.
      stop = stop || g->IgnoreParentGroups();
    }
    if (stop) return;
  }
}
}  // namespace

float UiGroup::EffectiveAlpha(const SceneNode* node) {
  float alpha = 1.0f;
  // Alphas 0.5 and 0.4 give 0.2.
  ForEachGroup(node, [&](const UiGroup& g) { alpha *= g.Alpha(); });
  return alpha;
}

bool UiGroup::AllowsInteraction(const SceneNode* node) {
  bool allowed = true;
  ForEachGroup(node, [&](const UiGroup& g) { allowed = allowed && g.Interactable(); });
  return allowed;
}

bool UiGroup::AllowsRaycasts(const SceneNode* node) {
  bool allowed = true;
  ForEachGroup(node, [&](const UiGroup& g) { allowed = allowed && g.BlocksPointer(); });
  return allowed;
}

}  // namespace Engine
