/*
 * Describes the tween types to the reflection registry, so that content can name them: easings and
 * repeat modes as enums, the path component field by field. The easings register through a static
 * object's constructor at start-up, and RegisterTweenContent asks for the component's description
 * on demand.
 */
#include "engine/tween/TweenReflection.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace Engine {

namespace {

// The easing names are Easing's own, so content and code never disagree on a spelling.
struct EaseNames {
  EaseNames() {
    // The loop index is cast straight to Ease, so the enum's values must run from 0 to COUNT - 1
    // without gaps.
    std::vector<std::pair<int64_t, std::string>> values;
    for (int i = 0; i < Easing::COUNT; ++i) values.emplace_back(i, std::string(Easing::Name(static_cast<Ease>(i))));
    TypeRegistry::AddEnum(std::make_unique<EnumDescription>("Ease", typeid(Ease), std::move(values)));
  }
};
// Exists only for its constructor, which registers the enum during static initialisation.
const EaseNames easeNames;

}  // namespace

ENGINE_REFLECT_ENUM(RepeatMode, {RepeatMode::Restart, "Restart"}, {RepeatMode::BackAndForth, "BackAndForth"});

ENGINE_REFLECT(PathTweenComponent) {
  type.Field("wayPoints", &PathTweenComponent::wayPoints);
  // A range goes with duration and delay but not with loops, where TweenRecord reads a negative
  // count as endless.
  type.Field("duration", &PathTweenComponent::duration, NumberRange::NonNegative());
  type.Field("delay", &PathTweenComponent::delay, NumberRange::NonNegative());
  type.Field("ease", &PathTweenComponent::ease);
  type.Field("loops", &PathTweenComponent::loops);
  type.Field("repeatMode", &PathTweenComponent::repeatMode);
  type.Field("relative", &PathTweenComponent::relative);
  type.Field("localSpace", &PathTweenComponent::localSpace);
  type.Field("orientToPath", &PathTweenComponent::orientToPath);
  type.Field("autoPlay", &PathTweenComponent::autoPlay);
  type.Field("keepWhenDone", &PathTweenComponent::keepWhenDone);
  type.Field("unscaledClock", &PathTweenComponent::unscaledClock);
}

void RegisterTweenContent() { DescriptionOf<PathTweenComponent>(); }

}  // namespace Engine
