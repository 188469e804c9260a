/*
 * Clears the shared bullets root on request, which also destroys pooled bullets parented there;
 * without a root, nothing happens.
 */
#include "game/gameplay/shooting/bullets/BulletsManager.h"

#include "game/utils/EngineExtensions.h"

namespace Corvane::Gameplay::Shooting::Bullets {

ENGINE_REFLECT(BulletsManager) { type.Field("bulletsRoot", &BulletsManager::bulletsRoot_); }

void BulletsManager::ClearBullets() {
  if (bulletsRoot_) Utils::EngineExtensions::DestroyAllChildren(bulletsRoot_.Get());
}

}  // namespace Corvane::Gameplay::Shooting::Bullets
