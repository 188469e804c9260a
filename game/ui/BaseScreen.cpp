/*
 * Registers the screen class for reflection with BaseView as its base.
 */
#include "game/ui/BaseScreen.h"

namespace Corvane::UI::Common {

ENGINE_REFLECT(BaseScreen) { type.Base<BaseView>(); }

}  // namespace Corvane::UI::Common
