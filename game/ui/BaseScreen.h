#pragma once
// BaseScreen: a view that fills the display. The ScreenController creates each screen class once
// and shows at most one at a time, by activating and deactivating the screen's node.
#include "game/ui/BaseView.h"

namespace Corvane::UI::Common {

class BaseScreen : public BaseView {
 public:
  ENGINE_REFLECTED(BaseScreen);

 protected:
  BaseScreen() = default;
};

}  // namespace Corvane::UI::Common
