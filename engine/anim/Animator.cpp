/*
 * Plays an AnimationGraph on a scene node and on nodes found from it by path. Update advances the
 * playheads, fires the events they pass, takes at most one transition, then blends the pose and
 * writes it out. In a fade, current_ is the state being entered, while source_ or a frozen
 * snapshot_ is the one being left. Values travel in flat arrays indexed by the graph's channels,
 * with masks for what is animated; Bind finds the targets and records the rest values. Handlers
 * may call back in, so serial_ counts changes of playback and Update checks it after firing
 * events.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/anim/AnimReflection.h"
#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"

namespace Engine {

namespace {

// A looping clip far shorter than a frame would otherwise fire its events hundreds of times in
// one update; only the latest passes are kept.
constexpr long long MAX_LOOPS_PER_UPDATE = 16;

// Names hashed through StringToHash, so that a warning about an id can say which name it was.
std::unordered_map<int, std::string>& HashedNames() {
  // A static inside the function is built at the first call, so names can be hashed during static
  // initialisation too. Entries are not removed.
  static std::unordered_map<int, std::string> names;
  return names;
}

// An id whose name did not go through StringToHash shows as its number, such as "#42".
std::string NameOfId(int id) {
  auto& names = HashedNames();
  auto it = names.find(id);
  if (it != names.end()) return it->second;
  std::string text = "#";
  text += std::to_string(id);
  return text;
}

// Returns a reference so that one helper serves both to read rest colours and to write animated
// ones. Index 3, alpha, falls to the default branch.
float& ColorChannel(Rgba& c, int i) {
  switch (i) {
    case 0:
      return c.r;
    case 1:
      return c.g;
    case 2:
      return c.b;
    default:
      return c.a;
  }
}

// How far a curve moves between two playhead times; in a looping clip each completed loop adds
// the change over one whole play.
float Displacement(const Curve& curve, double from, double to, bool loop, double length) {
  if (length <= 0.0) return 0.0f;
  if (!loop) {
    return curve.Evaluate(static_cast<float>(std::clamp(to, 0.0, length))) -
           curve.Evaluate(static_cast<float>(std::clamp(from, 0.0, length)));
  }
  // Take a curve rising evenly from 0 to 10 over a length of 2, moved from 1.5 to 2.5: kFrom is 0
  // and kTo is 1, the values are 7.5 and 2.5, and one loop adds 10, so the result is 2.5 - 7.5 +
  // 10 = 5. Because floor rounds down below zero as well, playing backwards from 0.5 to -0.5 gives
  // -5.
  double kFrom = std::floor(from / length), kTo = std::floor(to / length);
  float vFrom = curve.Evaluate(static_cast<float>(from - kFrom * length));
  float vTo = curve.Evaluate(static_cast<float>(to - kTo * length));
  float perLoop = curve.Evaluate(static_cast<float>(length)) - curve.Evaluate(0.0f);
  return vTo - vFrom + static_cast<float>(kTo - kFrom) * perLoop;
}

// CurrentStateName returns a reference, so without a state it needs a string that outlives the
// call.
const std::string EMPTY_NAME;

}  // namespace

// Gives the same id as NameHash and notes the name for NameOfId. If two names share an id,
// try_emplace keeps the first.
int Animator::StringToHash(std::string_view name) {
  int id = AnimationGraph::NameHash(name);
  HashedNames().try_emplace(id, name);
  return id;
}

Animator::Animator(std::shared_ptr<const AnimationGraph> controller) {
  RegisterAnimContent();
  SetController(std::move(controller));
}

// Content writes the controller straight into its field: take it up the way SetController would,
// once, before the animator first runs.
void Animator::OnCheckContent() {
  // A speed that did not come through SetSpeed gets the same check here.
  if (!std::isfinite(speed_)) throw ArgumentOutOfRangeError("speed", "An animator's speed must be finite.");
  // An animator that is bound or already in a state has been through SetController; a second pass
  // would reset its playhead and parameters.
  if (controller_ && !bound_ && current_.state < 0) SetController(controller_);
}

// --- set-up -------------------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimationGraph> controller) {
  // Must come first: it writes the old rest values through the old controller's bindings, and the
  // next line lets that controller go.
  RestoreRest();
  controller_ = std::move(controller);
  bound_ = false;
  hasSource_ = false;
  current_ = Playhead{};
  // Follows the assignment because the default values are read from the new graph.
  ResetParameters();
  if (controller_ && !controller_->States().empty()) EnterState(current_, controller_->DefaultState(), 0.0f);
  ReserveBindingStorage();
  // Tells an Update in progress, whose event handler may have made this call, to stop walking the
  // old state.
  ++serial_;
}

// The binding happens on the first update (the nodes' rest values are read then), which for an
// enemy or a popup made ahead is a frame of the fight: the room for it is taken here, when the
// controller is given (at the animator's creation for content), so that binding fills it.
void Animator::ReserveBindingStorage() {
  if (!controller_) return;
  const size_t bindings = controller_->Bindings().size();
  const size_t channels = static_cast<size_t>(controller_->ChannelCount());
  // The assign calls in Bind stay within this capacity and so need no new memory, unless the graph
  // has grown in between.
  targets_.reserve(bindings);
  for (auto* v : {&rest_, &pose_, &sampleA_, &sampleB_, &snapshot_}) v->reserve(channels);
  for (auto* m : {&isAngle_, &poseMask_, &maskA_, &maskB_, &snapshotMask_, &lastWritten_}) m->reserve(channels);
}

// A negative speed is accepted and plays backwards; 0 holds both the playheads and a running fade.
void Animator::SetSpeed(float speed) {
  if (!std::isfinite(speed)) throw ArgumentOutOfRangeError("speed", "An animator's speed must be finite.");
  speed_ = speed;
}

void Animator::SetApplyRootMotion(bool apply) {
  applyRootMotion_ = apply;
  // From now on the node's position belongs to whoever moves it plus the animated deltas: it
  // must not be put back to its rest value later.
  if (apply && bound_ && rootPositionBinding_ >= 0) {
    int first = controller_->Bindings()[rootPositionBinding_].firstChannel;
    // RestoreRest and ApplyPose both use lastWritten_ to decide which channels go back to rest, so
    // clearing these three is enough to leave the position alone.
    for (int k = 0; k < 3; ++k) lastWritten_[first + k] = 0;
  }
}

// Reads the rest values afresh even if the graph's revision is unchanged, as is needed when nodes
// have been added or replaced. The playhead and the parameter values are kept. RestoreRest has to
// run before Bind, or the animated pose would be recorded as the rest pose.
void Animator::Rebind() {
  if (!controller_) return;
  RestoreRest();
  EnsureParameters();
  Bind();
}

void Animator::SyncController() {
  if (!controller_) return;
  // A graph that has been given states since the last binding may have more channels than the
  // arrays have room for, so a new revision means binding again.
  if (bound_ && boundRevision_ == controller_->Revision()) return;
  RestoreRest();
  EnsureParameters();
  Bind();
}

void Animator::Bind() {
  const AnimationGraph& c = *controller_;
  const size_t bindings = c.Bindings().size();
  const size_t channels = static_cast<size_t>(c.ChannelCount());
  targets_.assign(bindings, Target{});
  rest_.assign(channels, 0.0f);
  isAngle_.assign(channels, 0);
  for (auto* v : {&pose_, &sampleA_, &sampleB_, &snapshot_}) v->assign(channels, 0.0f);
  for (auto* m : {&poseMask_, &maskA_, &maskB_, &snapshotMask_, &lastWritten_}) m->assign(channels, 0);
  if (hasSource_ && sourceIsSnapshot_) hasSource_ = false;  // the frozen pose no longer matches
  rootPositionBinding_ = -1;

  SceneNode* self = Node();
  for (size_t i = 0; i < bindings; ++i) {
    const AnimatorBinding& b = c.Bindings()[i];
    const int ch = b.firstChannel;
    // An empty path is the animator's own node, and its position is the one binding that root
    // motion takes over.
    if (b.path.empty() && b.property == AnimatedProperty::Position) rootPositionBinding_ = static_cast<int>(i);
    SceneNode* node = self == nullptr ? nullptr : (b.path.empty() ? self : self->Find(b.path));
    if (node == nullptr) {
      WarnOnce(warned_, "path:" + b.path,
               Format("Animator on '{0}': no node '{1}' for the curves that animate it", Log::PathOf(self), b.path));
      // The target stays invalid and WriteChannels passes over it, while its channels keep a rest
      // value of 0. The other bindings play on as usual.
      continue;
    }
    Target target;
    target.node = node;
    switch (b.property) {
      case AnimatedProperty::Position:
        for (int k = 0; k < 3; ++k) rest_[ch + k] = node->LocalPosition()[k];
        break;
      case AnimatedProperty::Rotation: {
        // Rotations are held as three Euler angles, marked as angles so that EvaluateBlend turns
        // the shorter way between them.
        Vec3 e = node->LocalEulerAngles();
        for (int k = 0; k < 3; ++k) {
          rest_[ch + k] = e[k];
          isAngle_[ch + k] = 1;
        }
        break;
      }
      case AnimatedProperty::Scale:
        for (int k = 0; k < 3; ++k) rest_[ch + k] = node->LocalScale()[k];
        break;
      case AnimatedProperty::MaterialFloat:
      case AnimatedProperty::MaterialColor: {
        auto* material = node->GetComponent<IMaterialProperties>();
        if (material == nullptr) {
          WarnOnce(warned_, "material:" + b.path,
                   Format("Animator on '{0}': no renderer with material properties on '{1}' for '{2}'",
                          Log::PathOf(self), Log::PathOf(node), b.materialProperty));
          // Inside the switch, continue goes on to the next binding, so this target is not marked
          // valid.
          continue;
        }
        target.material = material;
        if (b.property == AnimatedProperty::MaterialFloat) {
          rest_[ch] = material->GetFloat(b.materialProperty);
        } else {
          Rgba color = material->GetColor(b.materialProperty);
          for (int k = 0; k < 4; ++k) rest_[ch + k] = ColorChannel(color, k);
        }
        break;
      }
    }
    target.valid = true;
    targets_[i] = std::move(target);
  }
  bound_ = true;
  boundRevision_ = c.Revision();
}

// Writes back just the channels the last pose animated, so properties the animator did not touch
// keep what others gave them. Clearing the mask makes a second call do nothing.
void Animator::RestoreRest() {
  if (!bound_ || !controller_) return;
  WriteChannels(rest_, lastWritten_);
  std::fill(lastWritten_.begin(), lastWritten_.end(), 0);
}

// --- parameters ---------------------------------------------------------------------------------

void Animator::WarnOnce(std::vector<std::string>& warned, const std::string& key, const std::string& message) const {
  // The key stands for the problem, so a fault met again on each frame is logged once for this
  // animator.
  if (std::find(warned.begin(), warned.end(), key) != warned.end()) return;
  warned.push_back(key);
  Log::Warning(message);
}

void Animator::ResetParameters() {
  params_.clear();
  EnsureParameters();
}

// Appends defaults until params_ is as long as the graph's list. Parameters are appended and not
// reordered, so existing values keep their index: with 3 values and 5 parameters, entries 3 and 4
// are added and 0 to 2 stay as set.
void Animator::EnsureParameters() const {
  if (!controller_) return;
  const auto& defs = controller_->Parameters();
  while (params_.size() < defs.size()) {
    const AnimatorParameter& p = defs[params_.size()];
    params_.push_back(ParamValue{p.defaultFloat, p.defaultInt, p.defaultBool});
  }
}

// Turns an id or a name into an index that is valid for params_, or gives -1 after a warning. An
// empty name means the caller asked by id.
int Animator::ParamIndex(int id, std::string_view name, AnimatorParameterType type, bool reading) const {
  std::string display = name.empty() ? NameOfId(id) : std::string(name);
  int index = controller_ ? controller_->FindParameter(id) : -1;
  // By name, a different name with the same id is still unknown.
  if (index >= 0 && !name.empty() && controller_->Parameters()[index].name != name) index = -1;
  if (index < 0) {
    WarnOnce(warned_, "param:" + display,
             controller_
                 ? Format("Animator on '{0}': parameter '{1}' does not exist", Log::PathOf(Node()), display)
                 : Format("Animator on '{0}': parameter '{1}' set without a controller", Log::PathOf(Node()), display));
    return -1;
  }
  AnimatorParameterType actual = controller_->Parameters()[index].type;
  // Reading a trigger as a bool is allowed, so GetBool can tell whether it is still set; writing
  // requires the exact type.
  bool ok =
      actual == type || (reading && type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger);
  if (!ok) {
    WarnOnce(warned_, "param:" + display,
             Format("Animator on '{0}': parameter '{1}' is a {2}, not a {3}", Log::PathOf(Node()), display,
                    ParameterTypeName(actual), ParameterTypeName(type)));
    return -1;
  }
  // The graph may have gained this parameter since params_ was last filled, and then the caller's
  // index would lie past the end.
  EnsureParameters();
  return index;
}

// An empty name is replaced because ParamIndex would take it for a lookup by id and put the bare
// hash into the warning.
int Animator::ParamIndexByName(std::string_view name, AnimatorParameterType type, bool reading) const {
  return ParamIndex(AnimationGraph::NameHash(name), name.empty() ? std::string_view("<empty>") : name, type,
                    reading);
}

// An unknown or wrongly typed parameter changes nothing beyond a possible warning, and the other
// setters behave alike. The value is not checked here; Advance holds the playhead if a speed
// parameter is not finite.
void Animator::SetFloat(int id, float value) {
  if (int i = ParamIndex(id, {}, AnimatorParameterType::Float, false); i >= 0) params_[i].f = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = ParamIndexByName(name, AnimatorParameterType::Float, false); i >= 0) params_[i].f = value;
}
// The getters answer 0 or false for a parameter they can't find, so a result of 0 doesn't prove
// that it exists; HasParameter does.
float Animator::GetFloat(int id) const {
  int i = ParamIndex(id, {}, AnimatorParameterType::Float, true);
  return i >= 0 ? params_[i].f : 0.0f;
}
float Animator::GetFloat(std::string_view name) const {
  int i = ParamIndexByName(name, AnimatorParameterType::Float, true);
  return i >= 0 ? params_[i].f : 0.0f;
}

void Animator::SetInteger(int id, int value) {
  if (int i = ParamIndex(id, {}, AnimatorParameterType::Int, false); i >= 0) params_[i].i = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = ParamIndexByName(name, AnimatorParameterType::Int, false); i >= 0) params_[i].i = value;
}
int Animator::GetInteger(int id) const {
  int i = ParamIndex(id, {}, AnimatorParameterType::Int, true);
  return i >= 0 ? params_[i].i : 0;
}
int Animator::GetInteger(std::string_view name) const {
  int i = ParamIndexByName(name, AnimatorParameterType::Int, true);
  return i >= 0 ? params_[i].i : 0;
}

void Animator::SetBool(int id, bool value) {
  if (int i = ParamIndex(id, {}, AnimatorParameterType::Bool, false); i >= 0) params_[i].b = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = ParamIndexByName(name, AnimatorParameterType::Bool, false); i >= 0) params_[i].b = value;
}
bool Animator::GetBool(int id) const {
  int i = ParamIndex(id, {}, AnimatorParameterType::Bool, true);
  return i >= 0 && params_[i].b;
}
bool Animator::GetBool(std::string_view name) const {
  int i = ParamIndexByName(name, AnimatorParameterType::Bool, true);
  return i >= 0 && params_[i].b;
}

// The trigger stays set across updates until a transition that tests it is taken, ResetTrigger
// clears it or SetController resets the parameters.
void Animator::SetTrigger(int id) {
  if (int i = ParamIndex(id, {}, AnimatorParameterType::Trigger, false); i >= 0) params_[i].b = true;
}
void Animator::SetTrigger(std::string_view name) {
  if (int i = ParamIndexByName(name, AnimatorParameterType::Trigger, false); i >= 0) params_[i].b = true;
}
void Animator::ResetTrigger(int id) {
  if (int i = ParamIndex(id, {}, AnimatorParameterType::Trigger, false); i >= 0) params_[i].b = false;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = ParamIndexByName(name, AnimatorParameterType::Trigger, false); i >= 0) params_[i].b = false;
}

// Asks without logging a warning, unlike the getters.
bool Animator::HasParameter(int id) const { return controller_ && controller_->FindParameter(id) >= 0; }

// --- playback -----------------------------------------------------------------------------------

const std::string& Animator::CurrentStateName() const {
  // During a fade this is the state being entered, not the one fading out.
  return controller_ && current_.state >= 0 ? controller_->States()[current_.state].name : EMPTY_NAME;
}

// The time is not wrapped: 2.5 in a looping state is halfway through its third play. A state
// without a clip reports 1.
float Animator::NormalizedTime() const {
  return controller_ && current_.state >= 0 ? NormalizedTimeOf(current_) : 0.0f;
}

// Cuts straight to the state and drops a running fade; parameters and set triggers stay as they
// are. A normalizedTime of 0.25 in a clip of 2 seconds starts at 0.5 seconds. Events at the
// starting time wait for the next Update, through entryPending.
void Animator::Play(std::string_view stateName, float normalizedTime) {
  if (!std::isfinite(normalizedTime)) throw ArgumentOutOfRangeError("normalizedTime");
  int state = controller_ ? controller_->FindState(stateName) : -1;
  if (state < 0) {
    WarnOnce(warned_, "state:" + std::string(stateName),
             Format("Animator on '{0}': no state '{1}' to play", Log::PathOf(Node()), stateName));
    return;
  }
  hasSource_ = false;
  EnterState(current_, state, normalizedTime);
  ++serial_;
}

void Animator::CrossFade(std::string_view stateName, float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) throw ArgumentOutOfRangeError("seconds");
  int state = controller_ ? controller_->FindState(stateName) : -1;
  if (state < 0) {
    WarnOnce(warned_, "state:" + std::string(stateName),
             Format("Animator on '{0}': no state '{1}' to cross-fade to", Log::PathOf(Node()), stateName));
    return;
  }
  // StartFade may have to blend the pose in progress, which needs arrays sized for the graph as it
  // is now.
  SyncController();
  StartFade(state, seconds);
}

// A state without a clip has length 0, which the callers take to mean that there is nothing to
// play.
double Animator::ClipLength(int state) const {
  const auto& clip = controller_->States()[state].clip;
  return clip ? static_cast<double>(clip->Length()) : 0.0;
}

double Animator::SampleTime(const Playhead& p) const {
  double length = ClipLength(p.state);
  if (length <= 0.0) return 0.0;
  if (!controller_->States()[p.state].loop) return std::clamp(p.time, 0.0, length);
  // For a length of 2, a time of 5 wraps to 1 and a time of -0.5 to 1.5. The clamp below catches a
  // rounding error that would land just outside the clip.
  double t = p.time - std::floor(p.time / length) * length;
  return std::clamp(t, 0.0, length);
}

// A state with nothing to play counts as played through, so a transition out of it with an exit
// time of 1 or less need not wait.
float Animator::NormalizedTimeOf(const Playhead& p) const {
  double length = ClipLength(p.state);
  return length > 0.0 ? static_cast<float>(p.time / length) : 1.0f;
}

// The share of the entered state in the blend: 0.05 seconds into a fade of 0.1 it is 0.5. Without
// a source or a duration it is 1, which also avoids dividing by zero.
float Animator::FadeWeight() const {
  if (!hasSource_ || fadeDuration_ <= 0.0f) return 1.0f;
  return Scalar::ClampUnit(fadeElapsed_ / fadeDuration_);
}

void Animator::EnterState(Playhead& p, int state, float normalizedTime) {
  p.state = state;
  double length = ClipLength(state);
  double t = 0.0;
  if (length > 0.0) {
    // Kept to float precision so that an event at exactly this time matches it when the state
    // starts and is not passed again by the first advance.
    t = static_cast<double>(static_cast<float>(normalizedTime * length));
    if (!controller_->States()[state].loop) t = std::clamp(t, 0.0, length);
  }
  // Equal times mean that root motion sees no movement on entry, wherever in the clip the state
  // starts.
  p.time = p.prevTime = t;
  p.entryPending = true;
}

// Makes the destination current and keeps what was playing as the fade's source: nothing for a
// cut, the live playhead for a first fade, or a frozen pose if a fade was already running. The
// arrays must be bound when that last case arises.
void Animator::StartFade(int destination, float seconds) {
  if (seconds <= 0.0f) {
    hasSource_ = false;
  } else if (hasSource_) {
    // A fade cut short by another: freeze where the first had got to and fade out of that.
    EvaluateBlend(pose_, poseMask_);
    // pose_ serves as scratch space here; ApplyPose computes it anew before anything is written to
    // the nodes.
    snapshot_ = pose_;
    snapshotMask_ = poseMask_;
    sourceIsSnapshot_ = true;
  } else {
    source_ = current_;
    // The state being left goes on playing and firing the events it passes, but entry events still
    // waiting belonged to its start and are dropped.
    source_.entryPending = false;
    sourceIsSnapshot_ = false;
    hasSource_ = true;
  }
  fadeDuration_ = std::max(seconds, 0.0f);
  fadeElapsed_ = 0.0f;
  // Has to follow the copy into source_, since it overwrites current_.
  EnterState(current_, destination, 0.0f);
  ++serial_;
}

// Passes when the exit time, if there is one, has been reached and every condition holds. It
// changes no trigger, so a transition that is tested but not taken uses nothing up.
bool Animator::TransitionPasses(const AnimatorTransition& t) const {
  // The test stays true while the playhead is at or past the exit time, so a condition that comes
  // true later can still let the transition go.
  if (t.leavesAtExitTime && NormalizedTimeOf(current_) < t.exitTime) return false;
  EnsureParameters();
  const auto& defs = controller_->Parameters();
  for (const AnimatorCondition& c : t.conditions) {
    const ParamValue& v = params_[c.parameter];
    const bool isInt = defs[c.parameter].type == AnimatorParameterType::Int;
    bool pass = false;
    switch (c.mode) {
      case AnimatorConditionMode::Greater:
        pass = isInt ? v.i > c.threshold : v.f > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        pass = isInt ? v.i < c.threshold : v.f < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        pass = v.i == static_cast<int>(c.threshold);
        break;
      case AnimatorConditionMode::NotEquals:
        pass = v.i != static_cast<int>(c.threshold);
        break;
      case AnimatorConditionMode::If:
        // Bools and triggers share the b slot; TakeTransition clears it for triggers alone.
        pass = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        pass = !v.b;
        break;
    }
    if (!pass) return false;
  }
  return true;
}

// Any-state transitions are tried before the state's own, and in both lists the first that passes
// wins. One call takes at most one transition, so a chain of states needs several updates.
bool Animator::TakeTransition() {
  const AnimationGraph& c = *controller_;
  const AnimatorTransition* chosen = nullptr;
  for (const AnimatorTransition& t : c.AnyStateTransitions()) {
    // Without this, an any-state transition on a bool that stays true would restart its
    // destination on each update.
    if (t.destination == current_.state && !t.canTransitionToSelf) continue;
    if (TransitionPasses(t)) {
      chosen = &t;
      break;
    }
  }
  if (chosen == nullptr) {
    for (const AnimatorTransition& t : c.States()[current_.state].transitions) {
      if (TransitionPasses(t)) {
        chosen = &t;
        break;
      }
    }
  }
  if (chosen == nullptr) return false;
  // The triggers of the chosen transition are used up; a trigger that is tested elsewhere stays
  // set.
  for (const AnimatorCondition& cond : chosen->conditions) {
    if (c.Parameters()[cond.parameter].type == AnimatorParameterType::Trigger) params_[cond.parameter].b = false;
  }
  StartFade(chosen->destination, chosen->duration);
  updateSerial_ = serial_;  // this update made the change itself
  // The entry events fire now rather than on the next update, so the flag is cleared first or they
  // would fire twice. A handler may destroy the animator, so nothing of it is touched after this
  // call.
  current_.entryPending = false;
  FireEntryEvents(current_);
  return true;
}

// Moves one playhead and fires the events it passes. With a state speed of 2 and a speed parameter
// of 0.5, a step of 0.1 seconds moves it by 0.1.
void Animator::Advance(Playhead& p, double animatorSeconds) {
  const AnimatorState& s = controller_->States()[p.state];
  double rate = s.speed;
  if (s.speedParameter >= 0) {
    EnsureParameters();
    rate *= params_[s.speedParameter].f;
  }
  const double length = ClipLength(p.state);
  // Set before the early returns, so that a playhead that stays put shows no root displacement.
  p.prevTime = p.time;
  if (length <= 0.0) return;
  const double from = p.time;
  double to = from + animatorSeconds * rate;
  // A rate that is not a number or infinite (a speed parameter gone bad) holds the playhead.
  if (!std::isfinite(to)) return;
  if (!s.loop) to = std::clamp(to, 0.0, length);
  p.time = to;
  // Comes last because a handler may enter another state, which changes p, or destroy the
  // animator.
  if (to != from) FireEventsBetween(p.state, from, to);
}

// The movement between prevTime and time, so it describes the latest Advance. It is zero without
// root motion or without a root position binding.
Vec3 Animator::RootDisplacement(const Playhead& p) const {
  if (!applyRootMotion_ || rootPositionBinding_ < 0 || p.state < 0) return {};
  const AnimatorState& s = controller_->States()[p.state];
  if (!s.clip) return {};
  const int first = controller_->Bindings()[rootPositionBinding_].firstChannel;
  const double length = ClipLength(p.state);
  Vec3 d;
  const auto& curves = s.clip->Curves();
  for (size_t i = 0; i < curves.size(); ++i) {
    int ch = s.curveChannels[i];
    // The root position holds channels first to first + 2; the clip's other curves are passed
    // over.
    if (ch < first || ch >= first + 3) continue;
    d[ch - first] = Displacement(curves[i].curve, p.prevTime, p.time, s.loop, length);
  }
  return d;
}

// updateSerial_ is the count that Update saw when it began. Play, CrossFade or SetController
// called from a handler moves serial_ past it.
bool Animator::Interrupted() const { return serial_ != updateSerial_; }

void Animator::Update(float seconds) {
  if (!controller_ || controller_->States().empty()) return;
  // A bad or negative frame time becomes 0, so the pose is still applied. Playing backwards comes
  // from a negative speed, not from here.
  if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
  // Event handlers may replace the controller or destroy this animator: keep the data being
  // walked alive, and check for our own end after every call out.
  const std::shared_ptr<const AnimationGraph> keep = controller_;
  const ObjectId me = Id();
  SyncController();
  updateSerial_ = serial_;

  Vec3 rootDelta;
  bool playing = true;
  if (current_.entryPending) {
    current_.entryPending = false;
    FireEntryEvents(current_);
    if (!Object::IsAlive(me)) return;
    // A handler that changed the state ends the advancing for this update; the pose below is still
    // applied, and shows the new state.
    playing = !Interrupted();
  }
  if (playing) {
    const double step = static_cast<double>(seconds) * speed_;
    // A frozen snapshot has no playhead to move.
    if (hasSource_ && !sourceIsSnapshot_) Advance(source_, step);
    if (!Object::IsAlive(me)) return;
    if (!Interrupted()) Advance(current_, step);
    if (!Object::IsAlive(me)) return;
    if (!Interrupted()) {
      // The absolute value lets a fade progress in reverse play too. The fade follows the
      // animator's speed, not the speed of either state.
      if (hasSource_) fadeElapsed_ += static_cast<float>(std::fabs(step));
      const float w = FadeWeight();
      // Measured before TakeTransition, which may reset current_. At w = 0.25, a move of 2 in the
      // entered state and of 4 in the source add up to 0.25 * 2 + 0.75 * 4 = 3.5.
      rootDelta = RootDisplacement(current_) * w;
      if (hasSource_ && !sourceIsSnapshot_) rootDelta += RootDisplacement(source_) * (1.0f - w);
      // Done before TakeTransition so that a transition taken now fades from the live state, not
      // from a snapshot of a fade that is already over.
      if (hasSource_ && w >= 1.0f) hasSource_ = false;
      TakeTransition();
      if (!Object::IsAlive(me)) return;
    }
  }
  if (!controller_ || controller_->States().empty()) return;
  // A handler may have replaced the controller, which leaves the animator unbound, and ApplyPose
  // needs matching arrays.
  SyncController();
  ApplyPose(rootDelta);
}

void Animator::OnAfterUpdate() {
  World* world = GetWorld();
  if (world == nullptr) return;
  const TimeState& t = world->GetTime();
  Update(updateMode_ == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

// --- pose ---------------------------------------------------------------------------------------

void Animator::SampleState(const Playhead& p, std::vector<float>& values, std::vector<unsigned char>& mask) const {
  // The mask is cleared but values is not: where the mask is 0 it holds leftovers of earlier
  // samples, so readers must check the mask first.
  std::fill(mask.begin(), mask.end(), 0);
  if (p.state < 0) return;
  const AnimatorState& s = controller_->States()[p.state];
  if (!s.clip) return;
  const float t = static_cast<float>(SampleTime(p));
  const auto& curves = s.clip->Curves();
  for (size_t i = 0; i < curves.size(); ++i) {
    const int ch = s.curveChannels[i];
    values[ch] = curves[i].curve.Evaluate(t);
    mask[ch] = 1;
  }
}

// Mixes source and current state into out, channel by channel. A channel that neither side
// animates gets mask 0 and keeps its old value in out. The arrays must be sized by Bind.
void Animator::EvaluateBlend(std::vector<float>& out, std::vector<unsigned char>& outMask) {
  SampleState(current_, sampleB_, maskB_);
  const std::vector<float>* a = nullptr;
  const std::vector<unsigned char>* aMask = nullptr;
  if (hasSource_) {
    if (sourceIsSnapshot_) {
      a = &snapshot_;
      aMask = &snapshotMask_;
    } else {
      SampleState(source_, sampleA_, maskA_);
      a = &sampleA_;
      aMask = &maskA_;
    }
  }
  const float w = FadeWeight();
  for (size_t c = 0; c < out.size(); ++c) {
    const bool hasA = aMask != nullptr && (*aMask)[c];
    const bool hasB = maskB_[c] != 0;
    if (!hasA && !hasB) {
      outMask[c] = 0;
      continue;
    }
    // A side that doesn't animate the channel stands for the rest value, so a property enters and
    // leaves a blend smoothly. With rest 0, a target of 4 and a weight of 0.25 the result is 1.
    const float va = hasA ? (*a)[c] : rest_[c];
    const float vb = hasB ? sampleB_[c] : rest_[c];
    float v;
    // The end points are taken as they are, so a finished fade shows the clip's exact values, free
    // of rounding.
    if (w >= 1.0f) {
      v = vb;
    } else if (w <= 0.0f) {
      v = va;
    } else if (isAngle_[c]) {
      v = va + Scalar::AngleDifference(va, vb) * w;  // the shorter way round, as the rotations look
    } else {
      v = va + (vb - va) * w;
    }
    out[c] = v;
    outMask[c] = 1;
  }
}

bool Animator::IsRootPosition(int binding) const { return binding == rootPositionBinding_ && binding >= 0; }

// Writes the masked channels to nodes and materials. RestoreRest passes the rest values and
// ApplyPose the blended pose, each with its own mask.
void Animator::WriteChannels(const std::vector<float>& values, const std::vector<unsigned char>& mask) {
  const auto& bindings = controller_->Bindings();
  // The graph may have grown since targets_ was filled, as RestoreRest runs before the new
  // binding. Bindings are appended, so those up to the shorter length still belong together.
  const size_t count = std::min(bindings.size(), targets_.size());
  for (size_t i = 0; i < count; ++i) {
    const Target& target = targets_[i];
    if (!target.valid) continue;
    const AnimatorBinding& b = bindings[i];
    const int ch = b.firstChannel;
    const int n = ComponentCount(b.property);
    bool any = false;
    for (int k = 0; k < n; ++k) any = any || mask[ch + k];
    if (!any) continue;
    // Under root motion the position is moved by deltas in ApplyPose; an absolute write here would
    // pull the node back.
    if (applyRootMotion_ && IsRootPosition(static_cast<int>(i))) continue;
    // The node may have been destroyed since binding, in which case the reference gives null.
    SceneNode* node = target.node.Get();
    if (node == nullptr) continue;
    switch (b.property) {
      case AnimatedProperty::Position: {
        // Starts from the node's present position, so a component without a curve keeps what other
        // code has set.
        Vec3 v = node->LocalPosition();
        for (int k = 0; k < 3; ++k)
          if (mask[ch + k]) v[k] = values[ch + k];
        if (v != node->LocalPosition()) node->SetLocalPosition(v);
        break;
      }
      case AnimatedProperty::Rotation: {
        // Unlike the position, this starts from the rest angles. The same rotation can be written
        // as different Euler triples, so angles read back from the node might not fit the animated
        // ones.
        Vec3 e(rest_[ch], rest_[ch + 1], rest_[ch + 2]);
        for (int k = 0; k < 3; ++k)
          if (mask[ch + k]) e[k] = values[ch + k];
        Quat q = Quat::Euler(e);
        if (q != node->LocalRotation()) node->SetLocalRotation(q);
        break;
      }
      case AnimatedProperty::Scale: {
        Vec3 v = node->LocalScale();
        for (int k = 0; k < 3; ++k)
          if (mask[ch + k]) v[k] = values[ch + k];
        if (v != node->LocalScale()) node->SetLocalScale(v);
        break;
      }
      case AnimatedProperty::MaterialFloat: {
        if (IMaterialProperties* m = target.material.Get()) m->SetFloat(b.materialProperty, values[ch]);
        break;
      }
      case AnimatedProperty::MaterialColor: {
        IMaterialProperties* m = target.material.Get();
        if (m == nullptr) break;
        // Read, change and write back, so that colour components without a curve survive.
        Rgba color = m->GetColor(b.materialProperty);
        for (int k = 0; k < 4; ++k)
          if (mask[ch + k]) ColorChannel(color, k) = values[ch + k];
        m->SetColor(b.materialProperty, color);
        break;
      }
    }
  }
}

// Blends, writes, remembers what was written, then adds the root movement.
void Animator::ApplyPose(const Vec3& rootDelta) {
  EvaluateBlend(pose_, poseMask_);
  // What was animated last frame and is not any more goes back to rest. maskA_ is free again
  // once the blend is done; it becomes this frame's write mask.
  std::vector<unsigned char>& write = maskA_;
  for (size_t c = 0; c < pose_.size(); ++c) {
    // Written are the channels animated now or on the last frame; the latter need one more write
    // to get back to rest. After that lastWritten_ holds this frame's mask, so from then on other
    // code may set them.
    write[c] = poseMask_[c] | lastWritten_[c];
    if (!poseMask_[c] && lastWritten_[c]) pose_[c] = rest_[c];
  }
  WriteChannels(pose_, write);
  lastWritten_ = poseMask_;
  if (applyRootMotion_ && rootPositionBinding_ >= 0) {
    const int first = controller_->Bindings()[rootPositionBinding_].firstChannel;
    for (int k = 0; k < 3; ++k) lastWritten_[first + k] = 0;
    SceneNode* node = targets_[rootPositionBinding_].node.Get();
    if (node != nullptr && rootDelta != Vec3::Zero()) {
      // The movement is turned by the node's local rotation, so it follows the node's own axes.
      // WriteChannels has already run, so this frame's animated rotation counts.
      node->SetLocalPosition(node->LocalPosition() + node->LocalRotation() * rootDelta);
    }
  }
}

// --- events -------------------------------------------------------------------------------------

void Animator::FireEntryEvents(const Playhead& p) {
  const AnimatorState& s = controller_->States()[p.state];
  if (!s.clip || s.clip->Events().empty()) return;
  // Copied because p refers to a playhead that a handler may change.
  const int state = p.state;
  const double t = SampleTime(p);
  for (const AnimationEvent& e : s.clip->Events()) {
    // Fires the events at exactly the starting time, which Advance leaves out since its range
    // excludes where it begins. The exact comparison works because EnterState rounds that time to
    // float, the precision events use.
    if (static_cast<double>(e.time) != t) continue;
    if (!FireEvent(state, e)) return;
  }
}

// Forwards the range is open at from and closed at to, so an event on the border between two
// updates goes to the earlier one. Backwards the list is walked from its end and the range
// includes to but not from. Firing stops as soon as FireEvent returns false.
void Animator::FireEventsBetween(int state, double from, double to) {
  const AnimatorState& s = controller_->States()[state];
  if (!s.clip) return;
  const auto& events = s.clip->Events();
  if (events.empty()) return;
  const double length = ClipLength(state);
  if (!s.loop) {
    if (to > from) {
      for (const AnimationEvent& e : events)
        if (e.time > from && e.time <= to && !FireEvent(state, e)) return;
    } else {
      for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->time < from && it->time >= to && !FireEvent(state, *it)) return;
    }
    return;
  }
  // A looping clip: its events recur at k * length + time.
  auto k0 = static_cast<long long>(std::floor(from / length));
  // With a length of 2 and an event at 0.5, moving from 1.8 to 2.6 covers passes 0 and 1. The
  // event falls at 0.5 and 2.5, and just the second lies in the range.
  auto k1 = static_cast<long long>(std::floor(to / length));
  if (to > from) {
    // Keeps the pass that contains to and the 16 before it: if k1 is 100, the walk starts at 84 at
    // the earliest.
    k0 = std::max(k0, k1 - MAX_LOOPS_PER_UPDATE);
    for (long long k = k0; k <= k1; ++k) {
      for (const AnimationEvent& e : events) {
        double t = static_cast<double>(k) * length + e.time;
        if (t > from && t <= to && !FireEvent(state, e)) return;
      }
    }
  } else {
    k1 = std::max(k1, k0 - MAX_LOOPS_PER_UPDATE);
    for (long long k = k0; k >= k1; --k) {
      for (auto it = events.rbegin(); it != events.rend(); ++it) {
        double t = static_cast<double>(k) * length + it->time;
        if (t < from && t >= to && !FireEvent(state, *it)) return;
      }
    }
  }
}

// Calls the matching handlers, then the receiver components on the animator's node. False means
// the caller must stop, because the animator is gone or a handler changed the playback. Such a
// change doesn't cut this event short: the remaining handlers and receivers still get it.
bool Animator::FireEvent(int state, const AnimationEvent& e) {
  const ObjectId me = Id();
  // A handler may replace the controller: the graph the state's name lives in is kept.
  const std::shared_ptr<const AnimationGraph> graph = controller_;
  const std::string& stateName = graph->States()[state].name;
  const int hash = AnimationGraph::NameHash(e.name);
  bool received = false;

  // While this is above 0, KillHandler just marks entries and the list is not compacted, so the
  // indices below stay valid. It is a counter because a handler may cause another event to fire.
  ++dispatchDepth_;
  try {
    // Handlers added by a handler are called from the next event on.
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count; ++i) {
      const Handler& h = *handlers_[i];
      // The hash is a quick first test; comparing the names keeps apart two that share a hash.
      if (!h.alive || h.nameHash != hash || h.name != e.name) continue;
      // The handler had an owner and that owner is gone, so it is dropped instead of called.
      if (h.hasOwner && !h.owner) {
        KillHandler(*handlers_[i]);
        continue;
      }
      received = true;
      // Held while it runs: the handler may remove itself, or destroy the animator and its list.
      const std::shared_ptr<Handler> running = handlers_[i];
      running->fn();
      // Returns without lowering dispatchDepth_, since that member went with the animator.
      if (!Object::IsAlive(me)) return false;
    }
  } catch (...) {
    // An exception from a handler must lower the depth as well, or the list would not be compacted
    // again. IsAlive is asked first because the handler may have destroyed the animator before
    // throwing.
    if (Object::IsAlive(me) && --dispatchDepth_ == 0 && handlersDirty_) CompactHandlers();
    throw;
  }
  if (--dispatchDepth_ == 0 && handlersDirty_) CompactHandlers();

  if (SceneNode* node = Node()) {
    // The receivers are collected first, since a callback may add or remove components on the
    // node. The references then show which of them are still there when their turn comes.
    std::vector<Ref<Component>> receivers;
    for (int i = 0; i < node->ComponentCount(); ++i) {
      Component* c = node->GetComponentAt(i);
      if (!c->IsDestroyed() && dynamic_cast<IAnimationEventReceiver*>(c) != nullptr) receivers.emplace_back(c);
    }
    for (const Ref<Component>& r : receivers) {
      Component* c = r.Get();
      if (c == nullptr || !c->IsActiveAndEnabled()) continue;
      received = true;
      dynamic_cast<IAnimationEventReceiver*>(c)->OnAnimationEvent(e.name);
      if (!Object::IsAlive(me)) return false;
    }
  }
  // An event counts as received once a handler or an enabled receiver was called, whatever it did
  // with it.
  if (!received) {
    WarnOnce(warned_, "event:" + e.name,
             Format("Animator on '{0}': the event '{1}' of state '{2}' has no receiver", Log::PathOf(Node()), e.name,
                    stateName));
  }
  return !Interrupted();
}

// Stores the handler with a key, by which RemoveHandler can find it without its token. The list
// keeps the order of adding, and that is the order of calling.
EventToken Animator::AddHandler(std::string_view eventName, std::function<void()> fn, const Object* owner,
                                const MethodKey& key) {
  auto h = std::make_shared<Handler>();
  h->nameHash = AnimationGraph::NameHash(eventName);
  h->name = std::string(eventName);
  h->owner = Ref<Object>(const_cast<Object*>(owner));
  // Kept apart from the reference, because a null owner later on can mean either that there was
  // none or that it has been destroyed.
  h->hasOwner = owner != nullptr;
  h->key = key;
  h->hasKey = true;
  h->fn = std::move(fn);
  h->token = ++lastToken_;
  handlers_.push_back(std::move(h));
  return lastToken_;
}

EventToken Animator::AddEventHandler(std::string_view eventName, std::function<void()> handler, const Object* owner) {
  if (!handler) throw ArgumentError("An animation event handler needs something to call.");
  EventToken token = AddHandler(eventName, std::move(handler), owner, MethodKey{});
  // AddHandler has just appended this entry. Clearing hasKey keeps RemoveHandler from matching it
  // by the empty key, so it is removed by token or by owner.
  handlers_.back()->hasKey = false;
  return token;
}

// Outside a dispatch the list is compacted at once, which destroys h and invalidates iterators.
// The callers that may be at depth 0 therefore return right after this call.
void Animator::KillHandler(Handler& h) {
  h.alive = false;
  if (dispatchDepth_ == 0) {
    CompactHandlers();
  } else {
    handlersDirty_ = true;
  }
}

void Animator::CompactHandlers() {
  std::erase_if(handlers_, [](const std::shared_ptr<Handler>& h) { return !h->alive; });
  handlersDirty_ = false;
}

// Returns false for a token that is unknown or already removed, so removing twice does no harm.
bool Animator::RemoveEventHandler(EventToken token) {
  for (auto& h : handlers_) {
    if (h->alive && h->token == token) {
      KillHandler(*h);
      return true;
    }
  }
  return false;
}

// Searches from the newest, so if the same method was added twice, the later one goes first and a
// second call removes the other.
bool Animator::RemoveHandler(std::string_view eventName, const Object* owner, const MethodKey& key) {
  const ObjectId ownerId = owner != nullptr ? owner->Id() : ObjectId{};
  for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
    Handler& h = **it;
    if (h.alive && h.hasKey && h.key == key && h.owner.Id() == ownerId && h.name == eventName) {
      KillHandler(h);
      return true;
    }
  }
  return false;
}

// Returns how many handlers were removed. A null owner removes none, so handlers added without an
// owner are not swept away.
int Animator::RemoveEventHandlers(const Object* owner) {
  if (owner == nullptr) return 0;
  const ObjectId ownerId = owner->Id();
  int removed = 0;
  // Raising the depth also keeps KillHandler from changing the list under the loop below.
  ++dispatchDepth_;  // one compaction at the end
  for (auto& h : handlers_) {
    if (h->alive && h->hasOwner && h->owner.Id() == ownerId) {
      KillHandler(*h);
      ++removed;
    }
  }
  if (--dispatchDepth_ == 0 && handlersDirty_) CompactHandlers();
  return removed;
}

}  // namespace Engine
