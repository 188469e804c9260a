/*
 * Describes the test views to the engine's reflection: every type names its base, and TestTab and
 * TestMenuScreen also name their Ref members. A Ref member added to a view needs its own Field
 * line here to be described.
 */
#include "UiTestViews.h"

namespace Corvane::UI::Testing {

ENGINE_REFLECT(TestTab) {
  type.Base<Common::BaseTab>();
  type.Field("button", &TestTab::button);
}
ENGINE_REFLECT(TestMenuScreen) {
  type.Base<Common::BaseScreen>();
  type.Field("playButton", &TestMenuScreen::playButton);
  type.Field("tab", &TestMenuScreen::tab);
}
ENGINE_REFLECT(TestSubMenuScreen) { type.Base<TestMenuScreen>(); }
ENGINE_REFLECT(TestLevelScreen) { type.Base<Common::BaseScreen>(); }
ENGINE_REFLECT(MissingScreen) { type.Base<Common::BaseScreen>(); }
ENGINE_REFLECT(NoticePopup) { type.Base<Common::BasePopup>(); }
ENGINE_REFLECT(QuestionDialog) { type.Base<Common::BaseDialogPopup>(); }
ENGINE_REFLECT(MissingPopup) { type.Base<Common::BasePopup>(); }

}  // namespace Corvane::UI::Testing
