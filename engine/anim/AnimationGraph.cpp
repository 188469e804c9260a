/*
 * Builds the state graph that animators play, call by call or from JSON, and refuses bad input at
 * the step that brings it in. The Add and Set methods check their arguments, store them and bump
 * revision_, by which an animator notices the change. AddState also numbers the clip's curves
 * through ChannelFor, so that clips animating the same property of the same node meet in the same
 * channels. FromJson drives these methods through the Read helpers in the order parameters, clips,
 * states, default state, transitions, because later parts name earlier ones. AtPath makes a
 * builder's error point at the JSON value behind it.
 */
#include "engine/anim/AnimationGraph.h"

#include <cmath>
#include <map>

#include "engine/anim/AnimJsonCursor.h"
#include "engine/core/Errors.h"

namespace Engine {

// The words match those ReadParameterType accepts, so an error message names a type the way the
// JSON spells it. The "?" after the switch is for a value cast from outside the enumeration.
const char* ParameterTypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// Bytes are taken as unsigned so that a character above 127 hashes alike whether plain char is
// signed or not. The arithmetic wraps modulo 2^32 and the result is then converted to int, so ids
// can be negative: the empty string gives 2166136261, which becomes -2128831035. An id can't be
// judged by its sign.
int AnimationGraph::NameHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// Returns the parameter's index, which conditions and speed parameters store, not its hashed id.
// The checks throw before push_back, so a refused parameter leaves the graph and its revision as
// they were.
int AnimationGraph::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
  if (name.empty()) throw ArgumentError("An animator parameter needs a name.");
  if (!std::isfinite(defaultValue)) throw ArgumentError("The default of parameter '" + name + "' is not finite.");
  int id = NameHash(name);
  for (const AnimatorParameter& p : parameters_) {
    if (p.name == name) throw ArgumentError("The parameter '" + name + "' is declared twice.");
    // Lookup by id stops at the first match, and animators search by id even when given a name, so
    // a second parameter with the same hash could not be reached.
    if (p.id == id) {
      throw ArgumentError("The parameters '" + p.name + "' and '" + name + "' have the same id; rename one.");
    }
  }
  AnimatorParameter p;
  p.name = std::move(name);
  p.id = id;
  p.type = type;
  switch (type) {
    case AnimatorParameterType::Float:
      p.defaultFloat = defaultValue;
      break;
    case AnimatorParameterType::Int:
      // The default arrives as a float whatever the type: 3.0 is stored as 3, while 2.5 is refused
      // rather than cut to 2.
      if (defaultValue != std::floor(defaultValue)) {
        throw ArgumentError("The default of the int parameter '" + p.name + "' is not a whole number.");
      }
      p.defaultInt = static_cast<int>(defaultValue);
      break;
    case AnimatorParameterType::Bool:
      p.defaultBool = defaultValue != 0.0f;
      break;
    // A trigger's defaultValue is dropped here without an error; ReadParameter is stricter and
    // refuses the key.
    case AnimatorParameterType::Trigger:
      break;
  }
  parameters_.push_back(std::move(p));
  ++revision_;
  return static_cast<int>(parameters_.size()) - 1;
}

// Finds the binding for the curve's path, property and material property, or appends one, and
// returns the channel of the curve's component. Room is taken for the whole property even if a
// single component is animated: a position added first holds channels 0 to 2, its component 1 is
// channel 1, and the next new binding starts at 3. Bindings are appended and not reordered, so
// channels handed out earlier stay valid.
int AnimationGraph::ChannelFor(const AnimationCurveBinding& curve) {
  for (const AnimatorBinding& b : bindings_) {
    if (b.property == curve.property && b.path == curve.path && b.materialProperty == curve.materialProperty) {
      return b.firstChannel + curve.component;
    }
  }
  bindings_.push_back(AnimatorBinding{curve.path, curve.property, curve.materialProperty, channelCount_});
  channelCount_ += ComponentCount(curve.property);
  return bindings_.back().firstChannel + curve.component;
}

// The checks come before ChannelFor, so a refused state leaves no stray bindings or channels
// behind.
int AnimationGraph::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed, bool loop) {
  if (name.empty()) throw ArgumentError("An animator state needs a name.");
  if (FindState(name) >= 0) throw ArgumentError("The state '" + name + "' is declared twice.");
  if (!std::isfinite(speed)) throw ArgumentError("The speed of state '" + name + "' is not finite.");
  AnimatorState state;
  state.name = std::move(name);
  state.speed = speed;
  state.loop = loop;
  if (clip) {
    // curveChannels runs parallel to clip->Curves(): entry i is the channel that receives the
    // sample of curve i. This has to happen before the clip is moved from below.
    for (const AnimationCurveBinding& curve : clip->Curves()) state.curveChannels.push_back(ChannelFor(curve));
  }
  state.clip = std::move(clip);
  states_.push_back(std::move(state));
  // defaultState_ starts at -1, so this takes effect for the first state alone, whose index is 0.
  if (defaultState_ < 0) defaultState_ = 0;
  ++revision_;
  return static_cast<int>(states_.size()) - 1;
}

// ANY_STATE is -1 and fails this check, so AddTransition, which accepts it, tests for it first.
void AnimationGraph::CheckState(int state, const char* paramName) const {
  if (state < 0 || state >= static_cast<int>(states_.size())) {
    throw ArgumentOutOfRangeError(paramName, "The controller has no state with that index.");
  }
}

void AnimationGraph::SetStateSpeedParameter(int state, std::string_view floatParameter) {
  CheckState(state, "state");
  int p = FindParameter(floatParameter);
  if (p < 0) throw ArgumentError("Unknown parameter '" + std::string(floatParameter) + "'.");
  // Animator::Advance multiplies by the float slot of the parameter's value, which the other types
  // don't fill.
  if (parameters_[p].type != AnimatorParameterType::Float) {
    throw ArgumentError("The speed parameter '" + parameters_[p].name + "' must be a float, not a " +
                        ParameterTypeName(parameters_[p].type) + ".");
  }
  states_[state].speedParameter = p;
  ++revision_;
}

void AnimationGraph::SetDefaultState(int state) {
  CheckState(state, "state");
  defaultState_ = state;
  ++revision_;
}

// The condition holds the parameter's index, so testing it later needs no lookup by name. Nothing
// is added to the graph here: the caller puts the condition into a transition and passes that to
// AddTransition.
AnimatorCondition AnimationGraph::MakeCondition(std::string_view parameter, AnimatorConditionMode mode,
                                                    float threshold) const {
  int index = FindParameter(parameter);
  if (index < 0) throw ArgumentError("Unknown parameter '" + std::string(parameter) + "'.");
  const AnimatorParameter& p = parameters_[index];
  bool ok = false;
  switch (p.type) {
    case AnimatorParameterType::Float:
      ok = mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
      break;
    case AnimatorParameterType::Int:
      // Ints take the four comparing modes. Floats are refused Equals and NotEquals, which the
      // animator evaluates on the int slot.
      ok = mode != AnimatorConditionMode::If && mode != AnimatorConditionMode::IfNot;
      break;
    case AnimatorParameterType::Bool:
      ok = mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
      break;
    case AnimatorParameterType::Trigger:
      ok = mode == AnimatorConditionMode::If;
      break;
  }
  if (!ok) {
    // Indexed by the parameter type's enum value, so the order must stay Float, Int, Bool,
    // Trigger; a new type needs an entry here as well as a case above.
    static constexpr const char* ALLOWED[] = {"greater or less", "greater, less, equals or notEquals", "true or false",
                                              "true (set)"};
    throw ArgumentError("The " + std::string(ParameterTypeName(p.type)) + " parameter '" + p.name +
                        "' can only be tested with " + ALLOWED[static_cast<int>(p.type)] + ".");
  }
  if (!std::isfinite(threshold)) throw ArgumentError("A condition threshold must be finite.");
  // The animator casts the threshold to int for an equality test, so 2.5 would quietly compare as
  // 2.
  if (p.type == AnimatorParameterType::Int && threshold != std::floor(threshold)) {
    throw ArgumentError("The int parameter '" + p.name + "' is compared with a whole number.");
  }
  return AnimatorCondition{index, mode, threshold};
}

// Transitions are kept in the order they are added, and the animator takes the first one that
// passes, so that order is their priority.
void AnimationGraph::AddTransition(int fromState, AnimatorTransition t) {
  if (fromState != ANY_STATE) CheckState(fromState, "fromState");
  CheckState(t.destination, "destination");
  // The isfinite test is what catches NaN, for which "< 0" is false.
  if (!std::isfinite(t.duration) || t.duration < 0.0f) {
    throw ArgumentError("A transition's duration must be 0 or more seconds.");
  }
  if (t.leavesAtExitTime) {
    if (!std::isfinite(t.exitTime) || t.exitTime < 0.0f) throw ArgumentError("An exit time must be 0 or more.");
    // In a looping state the normalised time keeps counting, so there 2.5 means halfway through
    // the third play. For ANY_STATE the source state is not known yet, so no upper limit is
    // applied.
    if (fromState != ANY_STATE && !states_[fromState].loop && t.exitTime > 1.0f) {
      throw ArgumentError("The state '" + states_[fromState].name +
                          "' does not loop, so it never passes an exit time above 1.");
    }
  }
  // With neither, the animator's test would have nothing to fail on and the transition would pass
  // on every update.
  if (t.conditions.empty() && !t.leavesAtExitTime) {
    throw ArgumentError("A transition needs at least one condition or an exit time.");
  }
  // Checks the index alone, with which the animator reads its parameter values directly; matching
  // the mode to the type is the work of MakeCondition.
  for (const AnimatorCondition& c : t.conditions) {
    if (c.parameter < 0 || c.parameter >= static_cast<int>(parameters_.size())) {
      throw ArgumentOutOfRangeError("conditions", "A condition names no parameter of this controller.");
    }
  }
  if (fromState == ANY_STATE) {
    anyStateTransitions_.push_back(std::move(t));
  } else {
    states_[fromState].transitions.push_back(std::move(t));
  }
  ++revision_;
}

// AddParameter keeps ids unique within a graph, so the first match is the one.
int AnimationGraph::FindParameter(int id) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].id == id) return static_cast<int>(i);
  return -1;
}

int AnimationGraph::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

// AddState uses this to keep names unique. States are appended and not removed, so an index found
// here stays good for this graph.
int AnimationGraph::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

// --- JSON ---------------------------------------------------------------------------------------

namespace {

// Runs a building step and reports its ArgumentError at the JSON value it came from.
template <class F>
auto AtPath(const AnimJsonCursor& at, F&& f) {
  // Fail has to throw, since the catch has no value to return. Exceptions that are not
  // ArgumentErrors pass through unchanged.
  try {
    return f();
  } catch (const ArgumentError& e) {
    at.Fail(e.what());
  }
}

AnimatorParameterType ReadParameterType(const AnimJsonCursor& at) {
  std::string s = at.String();
  if (s == "float") return AnimatorParameterType::Float;
  if (s == "int") return AnimatorParameterType::Int;
  if (s == "bool") return AnimatorParameterType::Bool;
  if (s == "trigger") return AnimatorParameterType::Trigger;
  at.Fail("expected \"float\", \"int\", \"bool\" or \"trigger\", found \"" + s + "\"");
}

void ReadParameter(AnimationGraph& controller, const AnimJsonCursor& at) {
  at.AllowKeys({"name", "type", "default"});
  std::string name = at["name"].NonEmptyString();
  AnimatorParameterType type = ReadParameterType(at["type"]);
  float value = 0.0f;
  // The type is read first because it decides which kind of JSON value the default must be. A
  // bool's true travels as 1.0 to fit the single float argument of AddParameter.
  if (at.Has("default")) {
    AnimJsonCursor d = at["default"];
    switch (type) {
      case AnimatorParameterType::Float:
        value = d.Number();
        break;
      case AnimatorParameterType::Int:
        value = static_cast<float>(d.Integer());
        break;
      case AnimatorParameterType::Bool:
        value = d.Boolean() ? 1.0f : 0.0f;
        break;
      case AnimatorParameterType::Trigger:
        d.Fail("a trigger has no default: it starts unset");
    }
  }
  // What AddParameter still objects to is mostly the name, as a duplicate or by a shared id, so
  // errors are reported there.
  AtPath(at["name"], [&] { return controller.AddParameter(std::move(name), type, value); });
}

// "true" and "false" are read as strings here, not as JSON booleans.
AnimatorConditionMode ReadConditionMode(const AnimJsonCursor& at) {
  std::string s = at.String();
  if (s == "greater") return AnimatorConditionMode::Greater;
  if (s == "less") return AnimatorConditionMode::Less;
  if (s == "equals") return AnimatorConditionMode::Equals;
  if (s == "notEquals") return AnimatorConditionMode::NotEquals;
  if (s == "true") return AnimatorConditionMode::If;
  if (s == "false") return AnimatorConditionMode::IfNot;
  at.Fail("expected \"greater\", \"less\", \"equals\", \"notEquals\", \"true\" or \"false\", found \"" + s + "\"");
}

// The parameters must already be in the graph. {"parameter": "Die"} on a trigger becomes mode If
// with threshold 0.
AnimatorCondition ReadCondition(const AnimationGraph& controller, const AnimJsonCursor& at) {
  at.AllowKeys({"parameter", "mode", "threshold"});
  AnimJsonCursor paramAt = at["parameter"];
  std::string name = paramAt.NonEmptyString();
  int index = controller.FindParameter(name);
  if (index < 0) paramAt.Fail("unknown parameter '" + name + "'");
  AnimatorParameterType type = controller.Parameters()[index].type;

  // Bools and triggers default to "true"; numbers must say how they compare.
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  if (at.Has("mode")) {
    mode = ReadConditionMode(at["mode"]);
  } else if (type == AnimatorParameterType::Float || type == AnimatorParameterType::Int) {
    at.Fail("missing key 'mode' (a " + std::string(ParameterTypeName(type)) + " condition needs one)");
  }
  bool numeric = mode != AnimatorConditionMode::If && mode != AnimatorConditionMode::IfNot;
  float threshold = 0.0f;
  if (numeric) {
    threshold = at["threshold"].Number();
  } else if (at.Has("threshold")) {
    at["threshold"].Fail("a true/false condition takes no threshold");
  }
  // A mode that doesn't fit the parameter, such as "equals" on a float, is reported at the mode;
  // without that key the whole condition is blamed.
  const AnimJsonCursor& blame = at.Has("mode") ? at["mode"] : at;
  return AtPath(blame, [&] { return controller.MakeCondition(name, mode, threshold); });
}

// The destination is looked up by name at once, so the states must all have been added before the
// first call.
void ReadTransition(AnimationGraph& controller, int from, const AnimJsonCursor& at) {
  at.AllowKeys({"to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
  AnimatorTransition t;
  AnimJsonCursor toAt = at["to"];
  std::string to = toAt.NonEmptyString();
  t.destination = controller.FindState(to);
  if (t.destination < 0) toAt.Fail("unknown state '" + to + "'");
  if (at.Has("conditions")) {
    AnimJsonCursor list = at["conditions"];
    list.RequireArray();
    for (size_t i = 0; i < list.Size(); ++i) t.conditions.push_back(ReadCondition(controller, list.At(i)));
  }
  if (at.Has("exitTime")) {
    // The presence of the key counts, not its value: an exitTime of 0 is still an exit time, and
    // satisfies AddTransition without any conditions.
    t.leavesAtExitTime = true;
    t.exitTime = at["exitTime"].Number();
  }
  t.duration = at.NumberOr("duration", 0.0f);
  if (at.Has("canTransitionToSelf")) {
    if (from != AnimationGraph::ANY_STATE) {
      at["canTransitionToSelf"].Fail("only any-state transitions take canTransitionToSelf");
    }
    t.canTransitionToSelf = at["canTransitionToSelf"].Boolean();
  }
  // Tested ahead of AddTransition so that the error points at the duration; the AtPath below would
  // blame the exit time or the whole transition.
  if (t.duration < 0.0f) at["duration"].Fail("expected a duration of 0 or more seconds");
  // What AddTransition can still object to is the exit time, or the lack of any condition.
  AtPath(t.leavesAtExitTime ? at["exitTime"] : at, [&] { controller.AddTransition(from, std::move(t)); });
}

}  // namespace

// An error leaves by exception, so the caller gets a complete graph or none, and gets it as const.
std::shared_ptr<const AnimationGraph> AnimationGraph::FromJson(const nlohmann::json& json,
                                                                       std::string_view sourceName,
                                                                       const ClipResolver& resolveClip) {
  AnimJsonCursor root(json, sourceName);
  root.AllowKeys({"parameters", "clips", "states", "defaultState", "anyStateTransitions"});
  auto controller = std::make_shared<AnimationGraph>();

  if (root.Has("parameters")) {
    AnimJsonCursor list = root["parameters"];
    list.RequireArray();
    for (size_t i = 0; i < list.Size(); ++i) ReadParameter(*controller, list.At(i));
  }

  // Clips of this file, by name (the key is the clip's name).
  std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
  if (root.Has("clips")) {
    AnimJsonCursor map = root["clips"];
    map.RequireObject();
    for (const auto& [name, value] : map.Value().items()) {
      AnimJsonCursor clipAt = map[name];
      if (clipAt.Has("name")) clipAt["name"].Fail("a clip in \"clips\" is named by its key");
      clips.emplace(name, AnimationClip::FromJsonAt(clipAt, name));
    }
  }

  AnimJsonCursor states = root["states"];
  states.RequireArray();
  if (states.Size() == 0) states.Fail("expected at least one state");
  for (size_t i = 0; i < states.Size(); ++i) {
    AnimJsonCursor at = states.At(i);
    at.AllowKeys({"name", "clip", "speed", "loop", "speedParameter", "transitions"});
    AnimJsonCursor nameAt = at["name"];
    std::string name = nameAt.NonEmptyString();
    std::shared_ptr<const AnimationClip> clip;
    if (at.Has("clip")) {
      AnimJsonCursor clipAt = at["clip"];
      if (clipAt.Value().is_string()) {
        std::string clipName = clipAt.NonEmptyString();
        // A clip of this file wins over one of the same name that the resolver could supply.
        if (auto it = clips.find(clipName); it != clips.end()) {
          clip = it->second;
        } else if (resolveClip) {
          clip = AtPath(clipAt, [&] { return resolveClip(clipName); });
        }
        // Reached with a null clip both when there is no resolver and when the resolver returned
        // none.
        if (!clip) clipAt.Fail("unknown clip '" + clipName + "'");
      } else if (clipAt.Value().is_object()) {
        clip = AnimationClip::FromJsonAt(clipAt, name);
      } else {
        clipAt.Fail(std::string("expected a clip name or a clip object, found ") +
                    AnimJsonCursor::KindName(clipAt.Value()));
      }
    }
    float speed = at.NumberOr("speed", 1.0f);
    bool loop = at.BooleanOr("loop", false);
    // The graph started empty and states are added in array order, so the index returned equals i.
    // The transitions loop below relies on that when it passes i as the source state.
    int index = AtPath(nameAt, [&] { return controller->AddState(std::move(name), clip, speed, loop); });
    if (at.Has("speedParameter")) {
      AnimJsonCursor p = at["speedParameter"];
      std::string param = p.NonEmptyString();
      AtPath(p, [&] { controller->SetStateSpeedParameter(index, param); });
    }
  }

  // Without this key the first state of the array stays the default.
  if (root.Has("defaultState")) {
    AnimJsonCursor at = root["defaultState"];
    std::string name = at.NonEmptyString();
    int index = controller->FindState(name);
    if (index < 0) at.Fail("unknown state '" + name + "'");
    controller->SetDefaultState(index);
  }

  // Transitions last: they may lead to any state of the file.
  for (size_t i = 0; i < states.Size(); ++i) {
    AnimJsonCursor at = states.At(i);
    if (!at.Has("transitions")) continue;
    AnimJsonCursor list = at["transitions"];
    list.RequireArray();
    for (size_t k = 0; k < list.Size(); ++k) ReadTransition(*controller, static_cast<int>(i), list.At(k));
  }
  if (root.Has("anyStateTransitions")) {
    AnimJsonCursor list = root["anyStateTransitions"];
    list.RequireArray();
    for (size_t k = 0; k < list.Size(); ++k) ReadTransition(*controller, ANY_STATE, list.At(k));
  }
  return controller;
}

}  // namespace Engine
