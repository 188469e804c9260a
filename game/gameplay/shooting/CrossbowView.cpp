/*
 * Lets a crossbow model's file name the node bullets leave from.
 */
#include "game/gameplay/shooting/CrossbowView.h"

namespace Corvane::Gameplay::Shooting {

ENGINE_REFLECT(CrossbowView) { type.Field("launchTransform", &CrossbowView::launchTransform_); }

}  // namespace Corvane::Gameplay::Shooting
