/*
 * An Ease value is the index into two parallel tables, one of tweeny functions and one of names.
 * Evaluate goes through the first; parsing and naming go through the second, so a name returned
 * for a valid easing parses back to the same value. Adding or moving an enumerator means changing
 * both tables in the same place.
 */
#include "engine/tween/Easing.h"

#include <tweeny/easing.h>

#include <array>
#include <cctype>
#include <string>

#include "engine/core/Errors.h"

namespace Engine {

namespace {

using EaseFn = float (*)(float);

// Running from 0 to 1 makes the result the eased fraction itself, and gives every easing the one
// plain signature that the table stores.
template <class E>
float Run(float t) {
  return E::template run<float>(t, 0.0f, 1.0f);
}

using tweeny::easing;
// Entries must follow the order of Ease. Too many fail to compile, but too few would leave null
// pointers at the end.
constexpr std::array<EaseFn, Easing::COUNT> FUNCTIONS = {
    &Run<easing::linearEasing>,
    &Run<easing::quadraticInEasing>,   &Run<easing::quadraticOutEasing>,   &Run<easing::quadraticInOutEasing>,
    &Run<easing::cubicInEasing>,       &Run<easing::cubicOutEasing>,       &Run<easing::cubicInOutEasing>,
    &Run<easing::quarticInEasing>,     &Run<easing::quarticOutEasing>,     &Run<easing::quarticInOutEasing>,
    &Run<easing::quinticInEasing>,     &Run<easing::quinticOutEasing>,     &Run<easing::quinticInOutEasing>,
    &Run<easing::sinusoidalInEasing>,  &Run<easing::sinusoidalOutEasing>,  &Run<easing::sinusoidalInOutEasing>,
    &Run<easing::exponentialInEasing>, &Run<easing::exponentialOutEasing>, &Run<easing::exponentialInOutEasing>,
    &Run<easing::circularInEasing>,    &Run<easing::circularOutEasing>,    &Run<easing::circularInOutEasing>,
    &Run<easing::backInEasing>,        &Run<easing::backOutEasing>,        &Run<easing::backInOutEasing>,
    &Run<easing::elasticInEasing>,     &Run<easing::elasticOutEasing>,     &Run<easing::elasticInOutEasing>,
    &Run<easing::bounceInEasing>,      &Run<easing::bounceOutEasing>,      &Run<easing::bounceInOutEasing>,
};

// Same order as Ease: InOutQuad is 3 here, in the enum and in the function table. A missing entry
// would be an empty name.
constexpr std::array<std::string_view, Easing::COUNT> NAMES = {
    "Linear",
    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",   "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",
    "InSine",    "OutSine",    "InOutSine",
    "InExpo",    "OutExpo",    "InOutExpo",
    "InCirc",    "OutCirc",    "InOutCirc",
    "InBack",    "OutBack",    "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

// The size test comes first because the loop indexes both views by a's length. The casts are
// needed since tolower is undefined for negative char values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
  // The exponential formulas miss their ends by 2^-10; pin both so that a finished tween lands
  // exactly on its target whatever the easing.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // Linear never reaches the table, but its entry there keeps the other indices aligned.
  if (ease == Ease::Linear) return t;
  auto index = static_cast<size_t>(ease);
  // A negative value turns into a huge index, so one comparison covers both ends. The check
  // applies only to t strictly inside 0..1, as the ends have returned already.
  if (index >= FUNCTIONS.size()) throw ArgumentOutOfRangeError("ease");
  // At t = 0.5, InQuad gives 0.25 and OutQuad 0.75.
  return FUNCTIONS[index](t);
}

// The first match's position is the enum value. An empty or partial name matches nothing.
std::optional<Ease> Easing::TryParse(std::string_view name) {
  for (size_t i = 0; i < NAMES.size(); ++i)
    if (EqualsIgnoreCase(NAMES[i], name)) return static_cast<Ease>(i);
  return std::nullopt;
}

Ease Easing::Parse(std::string_view name) {
  if (auto ease = TryParse(name)) return *ease;
  throw ArgumentError("Unknown easing '" + std::string(name) + "'");
}

// An out-of-range value gets a placeholder instead of an error; TryParse does not accept that
// placeholder back.
std::string_view Easing::Name(Ease ease) {
  auto index = static_cast<size_t>(ease);
  return index < NAMES.size() ? NAMES[index] : std::string_view("Unknown");
}

}  // namespace Engine
