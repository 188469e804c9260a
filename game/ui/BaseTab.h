#pragma once
// BaseTab: a sub-page of a screen (the menu's main and weapon tabs). Tabs are nodes of their
// screen, never created at run time; the screen switches them by activating their nodes, so a
// hidden tab's buttons are silent.
#include "game/ui/BaseView.h"

namespace Corvane::UI::Common {

class BaseTab : public BaseView {
 public:
  ENGINE_REFLECTED(BaseTab);

 protected:
  BaseTab() = default;
};

}  // namespace Corvane::UI::Common
