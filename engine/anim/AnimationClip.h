#pragma once
// AnimationClip: keyframed curves over the transforms of a node tree and the material values of
// its renderers, plus named events along the timeline. A clip is shared, read-only asset data:
// build it (in code or with FromJson), then hand it out as shared_ptr<const AnimationClip>.
//
// A curve animates one float: one component of a node's local position, local rotation (Euler
// degrees) or local scale, a float material property, or one channel of a colour material
// property. The node is named by a path relative to the animator's node ("" is that node).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Curve.h"

namespace Engine {

class AnimJsonCursor;

enum class AnimatedProperty : unsigned char { Position, Rotation, Scale, MaterialFloat, MaterialColor };

// How many float components a property has (3 for transforms, 1 for a float, 4 for a colour).
int ComponentCount(AnimatedProperty property);
bool IsMaterialProperty(AnimatedProperty property);

struct AnimationCurveBinding {
  std::string path;  // node relative to the animator's node; "" = that node
  AnimatedProperty property = AnimatedProperty::Position;
  std::string materialProperty;  // "_Color", "_RimRange"... for the material kinds
  int component = 0;             // x/y/z = 0/1/2, r/g/b/a = 0..3, 0 for a float
  Curve curve;
};

struct AnimationEvent {
  float time = 0.0f;
  std::string name;
};

class AnimationClip {
 public:
  AnimationClip() = default;
  explicit AnimationClip(std::string name) : name_(std::move(name)) {}

  // Reads a clip:
  //   {"name": "Open", "length": 0.25,
  //    "curves": [{"path": "Panel", "property": "scale", "keys": [[0, [0,0,1]], [0.25, [1,1,1]]]},
  //               {"path": "", "property": "material._Color.a", "keys": [[0, 0], [0.25, 1]]}],
  //    "events": [{"time": 0, "name": "OnStartShowAnimationEvent"}]}
  // "name" defaults to sourceName; "length" to the last key or event; "path" to "".
  // "property": "position", "rotation" (Euler degrees) or "scale", alone (keys carry [x, y, z])
  //   or with one component (".x", ".y", ".z"; keys carry a number); "material.<name>" for a
  //   float property, or a colour one when keys carry [r, g, b] or [r, g, b, a];
  //   "material.<name>.r" (.g, .b, .a) for one colour channel.
  // A key is [time, value], [time, value, inTangent, outTangent], or
  //   {"time", "value", "inTangent", "outTangent", "step"}; keys come in time order. Without
  //   tangents a key takes the slopes of its neighbouring segments (linear interpolation);
  //   "step": true holds its value until the next key.
  // Errors are ArgumentErrors naming sourceName and the JSON path.
  static std::shared_ptr<const AnimationClip> FromJson(const nlohmann::json& json, std::string_view sourceName);
  // The same for a clip embedded in a larger file: errors carry the cursor's path.
  static std::shared_ptr<const AnimationClip> FromJsonAt(const AnimJsonCursor& at, std::string defaultName);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Seconds. Until set explicitly it follows the latest key or event added. Throws
  // ArgumentOutOfRangeError for a negative or non-finite length, or one that would leave an
  // event past the end.
  float Length() const { return length_; }
  void SetLength(float seconds);

  // Throws ArgumentError for a bad binding (component out of range, missing material name).
  void AddCurve(AnimationCurveBinding binding);
  void AddCurve(std::string path, AnimatedProperty property, int component, Curve curve);
  void AddMaterialCurve(std::string path, AnimatedProperty property, std::string materialProperty, int component,
                        Curve curve);
  // Events are kept in time order (stable for equal times). The time must lie in
  // [0, Length()] once the length is set explicitly (ArgumentOutOfRangeError otherwise).
  void AddEvent(float time, std::string name);

  const std::vector<AnimationCurveBinding>& Curves() const { return curves_; }
  const std::vector<AnimationEvent>& Events() const { return events_; }

 private:
  void GrowLength(float t);

  std::string name_;
  float length_ = 0.0f;
  bool lengthSet_ = false;
  std::vector<AnimationCurveBinding> curves_;
  std::vector<AnimationEvent> events_;
};

}  // namespace Engine
