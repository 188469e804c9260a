#pragma once
// AnimationGraph: the state machine an Animator plays, as shared read-only asset data.
// Parameters (float, int, bool, trigger) with defaults; states, each playing one clip at a speed,
// looping or holding its last frame; transitions out of a state or out of any state, taken when
// all their conditions hold and, if they have one, once the state's normalised time has reached
// the exit time; a transition cross-fades linearly over a fixed duration in seconds.
//
// Build one in code (parameters first, then states, then transitions: every name is resolved as
// it is added, so a controller is never half-valid) or read one with FromJson. Hand it to
// animators as shared_ptr<const AnimationGraph>.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace Engine {

enum class AnimatorParameterType : unsigned char { Float, Int, Bool, Trigger };
const char* ParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
  std::string name;
  int id = 0;  // AnimationGraph::NameHash(name), the same as Animator::StringToHash(name)
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

// Greater/Less: float and int. Equals/NotEquals: int. If: bool true or trigger set.
// IfNot: bool false.
enum class AnimatorConditionMode : unsigned char { Greater, Less, Equals, NotEquals, If, IfNot };

struct AnimatorCondition {
  int parameter = -1;  // index into Parameters()
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  int destination = -1;  // index into States()
  std::vector<AnimatorCondition> conditions;
  bool leavesAtExitTime = false;
  float exitTime = 0.0f;  // normalised time of the source state (1 = one full play)
  float duration = 0.0f;  // cross-fade, seconds
  // Any-state transitions only: whether the transition may restart the state it leads to.
  bool canTransitionToSelf = false;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be null: an empty state
  float speed = 1.0f;
  bool loop = false;
  int speedParameter = -1;  // a float parameter multiplying the speed, or -1
  std::vector<AnimatorTransition> transitions;
  std::vector<int> curveChannels;  // channel of each of clip->Curves()
};

// One animated property of one node: every clip of the controller that animates it shares it.
// Its components are the consecutive channels from firstChannel.
struct AnimatorBinding {
  std::string path;
  AnimatedProperty property = AnimatedProperty::Position;
  std::string materialProperty;
  int firstChannel = 0;
};

class AnimationGraph {
 public:
  static constexpr int ANY_STATE = -1;

  using ClipResolver = std::function<std::shared_ptr<const AnimationClip>(std::string_view clipName)>;

  // Reads a controller:
  //   {"parameters": [{"name": "IsOpen", "type": "bool", "default": false},
  //                   {"name": "Die", "type": "trigger"}],
  //    "clips": {"Open": {...clip...}, "Close": {...}},
  //    "defaultState": "Hidden",
  //    "states": [{"name": "Hidden"},
  //               {"name": "Open", "clip": "Open", "speed": 1, "loop": false,
  //                "transitions": [{"to": "Close", "conditions": [{"parameter": "IsOpen", "mode": "false"}],
  //                                 "duration": 0.1}]}],
  //    "anyStateTransitions": [{"to": "Die", "conditions": [{"parameter": "Die"}], "exitTime": 0.5}]}
  // A state's "clip" names an entry of "clips", else one found by resolveClip (the asset
  // loader's hook for clips kept in their own files), or is an inline clip object. Errors are
  // ArgumentErrors naming sourceName, the JSON path and what was expected.
  static std::shared_ptr<const AnimationGraph> FromJson(const nlohmann::json& json, std::string_view sourceName,
                                                            const ClipResolver& resolveClip = {});

  // The id of a parameter or state name (32-bit FNV-1a). Animator::StringToHash is the same.
  static int NameHash(std::string_view name);

  // --- building (each throws ArgumentError for a bad or duplicate name or value) ---
  // defaultValue is the float/int value, or for a bool non-zero = true; triggers start unset.
  int AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.0f);
  // The first state added is the default state until SetDefaultState.
  int AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f, bool loop = false);
  void SetStateSpeedParameter(int state, std::string_view floatParameter);
  void SetDefaultState(int state);
  // Checks the parameter exists and supports the mode (see AnimatorConditionMode).
  AnimatorCondition MakeCondition(std::string_view parameter, AnimatorConditionMode mode, float threshold = 0.0f) const;
  // From a state index or ANY_STATE. Needs a condition or an exit time; a non-looping state
  // never passes normalised time 1, so its exit times stay within 0..1.
  void AddTransition(int fromState, AnimatorTransition transition);

  // --- reading ---
  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  const std::vector<AnimatorState>& States() const { return states_; }
  const std::vector<AnimatorTransition>& AnyStateTransitions() const { return anyStateTransitions_; }
  const std::vector<AnimatorBinding>& Bindings() const { return bindings_; }
  int ChannelCount() const { return channelCount_; }
  int DefaultState() const { return defaultState_; }
  // Indices, or -1.
  int FindParameter(int id) const;
  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;
  // Bumped by every change; an animator rebinds when the controller it plays has changed.
  uint64_t Revision() const { return revision_; }

 private:
  int ChannelFor(const AnimationCurveBinding& curve);
  void CheckState(int state, const char* paramName) const;

  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> anyStateTransitions_;
  std::vector<AnimatorBinding> bindings_;
  int channelCount_ = 0;
  int defaultState_ = -1;
  uint64_t revision_ = 0;
};

}  // namespace Engine
