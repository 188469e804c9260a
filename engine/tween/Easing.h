#pragma once
// Named easings: the shape of a tween's progress over its normalised time. The formulas are
// tweeny's (Robert Penner's set); every named easing starts at exactly 0 and ends at exactly 1.
#include <optional>
#include <string_view>

namespace Engine {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

class Easing {
 public:
  static constexpr int COUNT = static_cast<int>(Ease::InOutBounce) + 1;

  // The eased fraction at normalised time t. Back and elastic overshoot 0..1 on the way; t is
  // clamped to 0..1 first.
  static float Evaluate(Ease ease, float t);

  // "OutQuad", "InOutSine", ... (letter case ignored), as written in content files.
  static std::optional<Ease> TryParse(std::string_view name);
  // Like TryParse; an unknown name is an ArgumentError naming it.
  static Ease Parse(std::string_view name);
  static std::string_view Name(Ease ease);
};

}  // namespace Engine
