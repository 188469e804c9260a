/*
 * Registers the tab class for reflection with BaseView as its base.
 */
#include "game/ui/BaseTab.h"

namespace Corvane::UI::Common {

ENGINE_REFLECT(BaseTab) { type.Base<BaseView>(); }

}  // namespace Corvane::UI::Common
