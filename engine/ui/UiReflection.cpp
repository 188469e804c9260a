/*
 * Requests the description of each listed component type and drops the result, since the calls
 * matter only for the references they make to those descriptions.
 */
#include "engine/ui/UiReflection.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/CanvasFit.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Text.h"

namespace Engine {

void RegisterUiContent() {
  DescriptionOf<Button>();
  DescriptionOf<Canvas>();
  DescriptionOf<UiGroup>();
  DescriptionOf<CanvasFit>();
  DescriptionOf<Image>();
  DescriptionOf<UiRect>();
  DescriptionOf<Text>();
}

}  // namespace Engine
