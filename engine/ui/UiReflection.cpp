/*
 * Asks for the description of each ui component type named below; a new component type needs its
 * own line here to be covered by this call.
 */
#include "engine/ui/UiReflection.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

void RegisterUiContent() {
  DescriptionOf<Button>();
  DescriptionOf<Canvas>();
  DescriptionOf<CanvasGroup>();
  DescriptionOf<CanvasScaler>();
  DescriptionOf<Image>();
  DescriptionOf<RectTransform>();
  DescriptionOf<Text>();
}

}  // namespace Engine
