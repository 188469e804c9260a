/*
 * Combines the alpha and the flags of the groups that apply to a node. The three static queries
 * share one walk from the node upwards and start from full alpha or true, so a node under no group
 * is unrestricted. Nothing is cached: each query walks again.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/core/SceneNode.h"
#include "engine/math/Mathf.h"

namespace Engine {

ENGINE_REFLECT(CanvasGroup) {
  type.Field("alpha", &CanvasGroup::alpha_);
  type.Field("interactable", &CanvasGroup::interactable_);
  type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_);
  type.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}

// NaN becomes 0, matching what Alpha() answers for it.
void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::isnan(alpha) ? 0.0f : Mathf::Clamp01(alpha); }

namespace {
// Walks the groups from `node` upwards, stopping after a group that ignores its parents.
template <class F>
void ForEachGroup(const SceneNode* node, F&& f) {
  for (const SceneNode* n = node; n != nullptr; n = n->Parent()) {
    bool stop = false;
    for (CanvasGroup* g : n->GetComponents<CanvasGroup>()) {
      if (!g->IsActiveAndEnabled()) continue;
      f(*g);
      // Stopping waits until the node's own groups are done, so a second group beside the ignoring
      // one still counts.
      stop = stop || g->IgnoreParentGroups();
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const SceneNode* node) {
  float alpha = 1.0f;
  ForEachGroup(node, [&](const CanvasGroup& g) { alpha *= g.Alpha(); });
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const SceneNode* node) {
  bool allowed = true;
  ForEachGroup(node, [&](const CanvasGroup& g) { allowed = allowed && g.Interactable(); });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const SceneNode* node) {
  bool allowed = true;
  ForEachGroup(node, [&](const CanvasGroup& g) { allowed = allowed && g.BlocksRaycasts(); });
  return allowed;
}

}  // namespace Engine
