/*
 * Builds animation clips, either through direct calls or from JSON, and keeps their events sorted
 * and their length consistent. Reading JSON goes from FromJson to FromJsonAt, which hands each
 * curve entry to ReadCurveEntry; that parses the property name, reads the keys into RawKey records
 * and turns them into one Curve per component. The curves then enter the clip through the same
 * AddCurve checks that code-built clips use. Length follows the latest key or event until
 * SetLength fixes it, so the reader adds curves first, then sets the length, then adds events.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/anim/AnimJsonCursor.h"
#include "engine/core/Errors.h"

namespace Engine {

int ComponentCount(AnimatedProperty property) {
  switch (property) {
    case AnimatedProperty::Position:
    case AnimatedProperty::Rotation:
    case AnimatedProperty::Scale:
      return 3;
    case AnimatedProperty::MaterialFloat:
      return 1;
    case AnimatedProperty::MaterialColor:
      return 4;
  }
  // Reached for a value outside the enum. With a count of 0, AddCurve rejects whatever component
  // the binding carries.
  return 0;
}

bool IsMaterialProperty(AnimatedProperty property) {
  return property == AnimatedProperty::MaterialFloat || property == AnimatedProperty::MaterialColor;
}

void AnimationClip::SetLength(float seconds) {
  // The finiteness test is needed besides the range test because a NaN compares false with
  // everything and would pass as a length.
  if (!std::isfinite(seconds) || seconds < 0.0f) {
    throw ArgumentOutOfRangeError("seconds", "A clip's length must be a finite number of seconds, 0 or more.");
  }
  // Events already in the clip must still fit. Curve keys are not checked, so a fixed length may
  // be shorter than the last key.
  for (const AnimationEvent& e : events_) {
    if (e.time > seconds) {
      throw ArgumentOutOfRangeError("seconds",
                                    "The clip '" + name_ + "' has the event '" + e.name + "' after the new length.");
    }
  }
  length_ = seconds;
  lengthSet_ = true;
}

// Once SetLength has run this does nothing. Before that the length can only rise: a last key at
// 0.25 followed by an event at 0.4 gives 0.4, and a later key at 0.3 leaves it there.
void AnimationClip::GrowLength(float t) {
  if (!lengthSet_) length_ = std::max(length_, t);
}

void AnimationClip::AddCurve(AnimationCurveBinding binding) {
  // Valid indices run from 0 to ComponentCount - 1, so a rotation takes 0 to 2 and a float
  // property just 0.
  if (binding.component < 0 || binding.component >= ComponentCount(binding.property)) {
    throw ArgumentOutOfRangeError("component", "The component index does not exist on the animated property.");
  }
  if (IsMaterialProperty(binding.property) && binding.materialProperty.empty()) {
    throw ArgumentError("A material curve needs the name of the material property it animates.");
  }
  // A transform binding drops any material name it was given, so the field is filled for material
  // kinds alone.
  if (!IsMaterialProperty(binding.property)) binding.materialProperty.clear();
  // The check for an empty curve guards LastKey; a curve without keys is still stored but does not
  // affect the length.
  if (!binding.curve.Empty()) GrowLength(binding.curve.LastKey().time);
  curves_.push_back(std::move(binding));
}

void AnimationClip::AddCurve(std::string path, AnimatedProperty property, int component, Curve curve) {
  AddCurve(AnimationCurveBinding{std::move(path), property, {}, component, std::move(curve)});
}

void AnimationClip::AddMaterialCurve(std::string path, AnimatedProperty property, std::string materialProperty,
                                     int component, Curve curve) {
  AddCurve(AnimationCurveBinding{std::move(path), property, std::move(materialProperty), component, std::move(curve)});
}

// The upper bound is the length only when it was set explicitly; otherwise a later event simply
// extends the clip.
void AnimationClip::AddEvent(float time, std::string name) {
  if (!std::isfinite(time) || time < 0.0f || (lengthSet_ && time > length_)) {
    throw ArgumentOutOfRangeError("time", "An animation event must lie within its clip.");
  }
  // upper_bound finds the first event strictly later than the new one, which puts the new one
  // after those of equal time. With events at 0, 0.5 and 0.5, another at 0.5 goes in at index 3.
  auto it = std::upper_bound(events_.begin(), events_.end(), time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(it, AnimationEvent{time, std::move(name)});
  GrowLength(time);
}

// --- JSON ---------------------------------------------------------------------------------------

namespace {

// What a curve entry's "property" names: the property, and either one component or all of them
// (the vector form, whose keys carry one value per component).
struct PropertyTarget {
  AnimatedProperty property = AnimatedProperty::Position;
  std::string materialProperty;
  int component = -1;           // -1: every component, values are arrays
  bool materialVector = false;  // "material.<name>" whose kind depends on the key values
};

// Returns the index within xyz or rgba, or -1 for anything else, including an empty suffix.
// Callers use the -1 both to reject a transform suffix and to decide that a material name has no
// channel part.
int ComponentIndex(std::string_view suffix, bool colour) {
  static constexpr std::string_view XYZ[] = {"x", "y", "z"};
  static constexpr std::string_view RGBA[] = {"r", "g", "b", "a"};
  if (colour) {
    for (int i = 0; i < 4; ++i)
      if (suffix == RGBA[i]) return i;
  } else {
    for (int i = 0; i < 3; ++i)
      if (suffix == XYZ[i]) return i;
  }
  return -1;
}

// Splits the property text into a target. A material name without a channel suffix cannot be
// classified yet, since a float and a colour look alike here; it is marked materialVector and
// ReadCurveEntry settles the kind from the width of the keys.
PropertyTarget ParseProperty(const AnimJsonCursor& at) {
  const std::string text = at.NonEmptyString();
  const auto bad = [&]() -> PropertyTarget {
    at.Fail(
        "expected a property such as \"position.y\", \"rotation\", \"scale.x\", \"material._RimRange\" or "
        "\"material._Color.a\", found \"" +
        text + "\"");
  };
  PropertyTarget target;
  std::string_view s = text;
  constexpr std::string_view MATERIAL = "material.";
  if (s.starts_with(MATERIAL)) {
    std::string_view rest = s.substr(MATERIAL.size());
    // The search runs from the end because the material name may itself contain dots. "_Color.a"
    // becomes "_Color" with channel 3, while "_Foo.bar" stays whole, as "bar" is no channel.
    size_t dot = rest.rfind('.');
    if (dot != std::string_view::npos && ComponentIndex(rest.substr(dot + 1), true) >= 0) {
      target.property = AnimatedProperty::MaterialColor;
      target.materialProperty = std::string(rest.substr(0, dot));
      target.component = ComponentIndex(rest.substr(dot + 1), true);
    } else {
      target.property = AnimatedProperty::MaterialFloat;
      target.materialProperty = std::string(rest);
      target.materialVector = true;
    }
    if (target.materialProperty.empty()) return bad();
    return target;
  }
  size_t dot = s.find('.');
  // Without a dot, find gives npos and substr takes the whole text, so "scale" alone keeps
  // component -1 and means all three axes.
  std::string_view head = s.substr(0, dot);
  if (head == "position") {
    target.property = AnimatedProperty::Position;
  } else if (head == "rotation") {
    target.property = AnimatedProperty::Rotation;
  } else if (head == "scale") {
    target.property = AnimatedProperty::Scale;
  } else {
    return bad();
  }
  if (dot != std::string_view::npos) {
    target.component = ComponentIndex(s.substr(dot + 1), false);
    if (target.component < 0) return bad();
  }
  return target;
}

// One key as read: its time, one value per component and optional tangents.
struct RawKey {
  float time = 0.0f;
  std::vector<float> values;
  std::optional<std::vector<float>> inTangents;
  std::optional<std::vector<float>> outTangents;
  bool step = false;
};

// A number, or an array of numbers whose size must match `width` (-1: any size from 1 to 4,
// fixed by the first key).
std::vector<float> ReadValues(const AnimJsonCursor& at, int& width) {
  std::vector<float> out;
  if (at.Value().is_array()) {
    for (size_t i = 0; i < at.Size(); ++i) out.push_back(at.At(i).Number());
    if (out.empty() || out.size() > 4) at.Fail("expected 1 to 4 numbers");
  } else if (at.Value().is_number()) {
    out.push_back(at.Number());
  } else {
    at.Fail(std::string("expected a number or an array of numbers, found ") + AnimJsonCursor::KindName(at.Value()));
  }
  if (width < 0) {
    width = static_cast<int>(out.size());
  } else if (static_cast<int>(out.size()) != width) {
    at.Fail("expected " + std::to_string(width) + (width == 1 ? " number" : " numbers") + ", found " +
            std::to_string(out.size()));
  }
  return out;
}

// Both key forms end in the same RawKey. The value is read before the tangents, so that an open
// width is fixed by the value and the tangents have to match it.
RawKey ReadKey(const AnimJsonCursor& at, int& width) {
  RawKey key;
  if (at.Value().is_array()) {
    // [time, value] or [time, value, inTangent, outTangent]
    if (at.Size() != 2 && at.Size() != 4) at.Fail("expected [time, value] or [time, value, inTangent, outTangent]");
    key.time = at.At(0).Number();
    key.values = ReadValues(at.At(1), width);
    if (at.Size() == 4) {
      key.inTangents = ReadValues(at.At(2), width);
      key.outTangents = ReadValues(at.At(3), width);
    }
  } else if (at.Value().is_object()) {
    at.AllowKeys({"time", "value", "inTangent", "outTangent", "step"});
    key.time = at["time"].Number();
    key.values = ReadValues(at["value"], width);
    if (at.Has("inTangent")) key.inTangents = ReadValues(at["inTangent"], width);
    if (at.Has("outTangent")) key.outTangents = ReadValues(at["outTangent"], width);
    key.step = at.BooleanOr("step", false);
  } else {
    at.Fail(std::string("expected a key ([time, value] or an object), found ") + AnimJsonCursor::KindName(at.Value()));
  }
  return key;
}

// Builds the curve of one component. Keys without tangents get the slopes of their neighbouring
// segments, so hand-written keys interpolate linearly; a "step" key holds until the next one.
Curve BuildCurve(const std::vector<RawKey>& raw, int component) {
  const size_t n = raw.size();
  auto slope = [&](size_t a, size_t b) {
    float dt = raw[b].time - raw[a].time;
    // Keys may share a time, as the reader only demands that times do not decrease; a slope of 0
    // avoids dividing by zero there.
    return dt > 0.0f ? (raw[b].values[component] - raw[a].values[component]) / dt : 0.0f;
  };
  std::vector<CurveKey> keys(n);
  for (size_t i = 0; i < n; ++i) {
    // The first key borrows the slope of the first segment and the last key reuses its incoming
    // slope, so both ends have finite tangents. A single key gets 0 on both sides.
    float before = i > 0 ? slope(i - 1, i) : (n > 1 ? slope(0, 1) : 0.0f);
    float after = i + 1 < n ? slope(i, i + 1) : before;
    keys[i].time = raw[i].time;
    keys[i].value = raw[i].values[component];
    keys[i].inTangent = raw[i].inTangents ? (*raw[i].inTangents)[component] : before;
    keys[i].outTangent = raw[i].outTangents ? (*raw[i].outTangents)[component] : after;
    // An infinite out tangent marks the hold, and it replaces an outTangent given on the same key.
    if (raw[i].step) keys[i].outTangent = std::numeric_limits<float>::infinity();
  }
  return Curve(std::move(keys));
}

void ReadCurveEntry(AnimationClip& clip, const AnimJsonCursor& at) {
  at.AllowKeys({"path", "property", "keys"});
  std::string path = at.StringOr("path", "");
  PropertyTarget target = ParseProperty(at["property"]);
  AnimJsonCursor keysAt = at["keys"];
  keysAt.RequireArray();
  if (keysAt.Size() == 0) keysAt.Fail("expected at least one key");

  // One number per key for a named component, three for a whole transform property, and -1 where
  // the first key decides.
  int width = target.materialVector ? -1 : (target.component >= 0 ? 1 : ComponentCount(target.property));
  std::vector<RawKey> raw;
  for (size_t i = 0; i < keysAt.Size(); ++i) {
    AnimJsonCursor keyAt = keysAt.At(i);
    raw.push_back(ReadKey(keyAt, width));
    if (raw.back().time < 0.0f) keyAt.Fail("expected a key time of 0 or more");
    // Equal times are accepted; only a step backwards in time fails.
    if (i > 0 && raw[i].time < raw[i - 1].time) keyAt.Fail("expected keys in time order");
  }

  if (target.materialVector) {
    // "material._Color" with [r, g, b(, a)] values is a colour; with single numbers a float.
    if (width == 1) {
      // Single numbers make it a float property, whose sole component is 0. A width of 2 fits
      // neither kind and fails below.
      target.component = 0;
    } else if (width == 3 || width == 4) {
      target.property = AnimatedProperty::MaterialColor;
    } else {
      keysAt.At(0).Fail("expected a number (float property) or 3 or 4 numbers (colour property)");
    }
  }
  if (target.component >= 0) {
    // The keys hold one number here, so the curve is built from value 0 whatever the target
    // component is: for "position.y" component 1 is animated with values[0]. Transform curves pass
    // through the same call with an empty material name.
    clip.AddMaterialCurve(std::move(path), target.property, target.materialProperty, target.component,
                          BuildCurve(raw, 0));
    return;
  }
  // One curve per value, with path and name copied because each pass needs them. A colour with
  // three values gets curves for r, g and b and none for alpha.
  for (int c = 0; c < width; ++c) {
    clip.AddMaterialCurve(path, target.property, target.materialProperty, c, BuildCurve(raw, c));
  }
}

}  // namespace

// The source name serves twice, as the label in the cursor's errors and as the clip's name when
// the file gives none.
std::shared_ptr<const AnimationClip> AnimationClip::FromJson(const nlohmann::json& json, std::string_view sourceName) {
  return FromJsonAt(AnimJsonCursor(json, sourceName), std::string(sourceName));
}

std::shared_ptr<const AnimationClip> AnimationClip::FromJsonAt(const AnimJsonCursor& root, std::string defaultName) {
  root.AllowKeys({"name", "length", "curves", "events"});
  auto clip =
      std::make_shared<AnimationClip>(root.Has("name") ? root["name"].NonEmptyString() : std::move(defaultName));

  if (root.Has("curves")) {
    AnimJsonCursor curves = root["curves"];
    curves.RequireArray();
    for (size_t i = 0; i < curves.Size(); ++i) ReadCurveEntry(*clip, curves.At(i));
  }

  // Events wait here with their cursors until the length is known, so that one past the end is
  // reported at its own JSON path instead of by the general error of AddEvent.
  struct PendingEvent {
    float time;
    std::string name;
    AnimJsonCursor at;
  };
  std::vector<PendingEvent> events;
  if (root.Has("events")) {
    AnimJsonCursor list = root["events"];
    list.RequireArray();
    for (size_t i = 0; i < list.Size(); ++i) {
      AnimJsonCursor at = list.At(i);
      at.AllowKeys({"time", "name"});
      float time = at["time"].Number();
      if (time < 0.0f) at["time"].Fail("expected an event time of 0 or more");
      events.push_back({time, at["name"].NonEmptyString(), at});
    }
  }

  if (root.Has("length")) {
    AnimJsonCursor lengthAt = root["length"];
    float length = lengthAt.Number();
    if (length < 0.0f) lengthAt.Fail("expected a length of 0 or more seconds");
    for (const PendingEvent& e : events) {
      if (e.time > length)
        e.at["time"].Fail("expected an event time within the clip's length of " + lengthAt.Value().dump() + " s");
    }
    // The length is fixed after the curves and before the events, so a given length wins over the
    // last key and AddEvent checks against it.
    clip->SetLength(length);
  }
  for (PendingEvent& e : events) clip->AddEvent(e.time, std::move(e.name));
  return clip;
}

}  // namespace Engine
