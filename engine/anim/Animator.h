#pragma once
// Animator: plays an AnimationGraph on its node's tree.
//
// Each frame, in its after-frame update (so after every frame update, routine and tween has set
// parameters this frame), the animator
//   1. fires the events at the start of a state entered since the last frame (the first frame
//      after SetController, or a Play/CrossFade),
//   2. advances the playing state, and the state being faded out if any, firing every event
//      the playhead passes,
//   3. takes at most one transition (any-state transitions first, then the playing state's, in
//      their order) and fires the events at the start of the state it leads to,
//   4. writes the pose: each animated value of the playing state, blended linearly with the
//      state it fades from.
// Game time drives it by default, unscaled time on request (interface animations keep running
// while the game is paused). A disabled animator does not advance; it keeps its state, pose and
// parameters, and carries on from there when enabled again.
//
// Values no clip of the playing states animates are left alone. When a value stops being
// animated (the new state has no curve for it) it returns to its rest value: what it was when
// the animator bound the controller (first update after SetController, or Rebind). A rotation
// whose Euler components are only partly animated takes the others from its rest rotation;
// positions, scales and colours keep their current unanimated components.
//
// Root motion: with ApplyRootMotion on, the animated local position of the animator's own node
// ("" path) is not written. Instead, every frame, the change of that animated position is
// turned by the node's local rotation (clips are authored facing forward) and added to its
// local position, so the motion continues from wherever the node is and whichever way it faces.
// Rotation and scale curves on the node itself are written as usual.
//
// Events: an event fires once each time the playhead passes its time, including the time at
// which a state starts (so an event at 0 fires when the state is entered) and the end of a
// non-looping clip (it fires once, when the end is reached). A fired event calls, in this order,
// the handlers registered for its name (AddEventHandler) whose owner is still alive, then
// OnAnimationEvent of every enabled IAnimationEventReceiver component on the animator's node.
// An event nobody receives is reported once per name. A handler may Play, set parameters,
// disable or destroy the animator: what is left of that update stops at the change.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/anim/AnimationGraph.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/IMaterialProperties.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace Engine {

class SceneNode;

enum class AnimatorUpdateMode : unsigned char { GameTime, UnscaledTime };

class Animator : public Component {
 public:
  ENGINE_REFLECTED(Animator);
  // The id of a parameter name, to compute once and keep ("static const int SPEED =
  // Animator::StringToHash("Speed");"). The name is remembered for warnings about ids.
  static int StringToHash(std::string_view name);

  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimationGraph> controller);

  // --- set-up ---
  const std::shared_ptr<const AnimationGraph>& Controller() const { return controller_; }
  // Puts the animated values back to rest, then starts the new controller from its default
  // state with its parameters at their defaults. Null stops animating.
  void SetController(std::shared_ptr<const AnimationGraph> controller);
  // Playback rate of everything: states and cross-fades. 0 freezes the animator.
  float Speed() const { return speed_; }
  void SetSpeed(float speed);
  bool ApplyRootMotion() const { return applyRootMotion_; }
  void SetApplyRootMotion(bool apply);
  AnimatorUpdateMode UpdateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

  // --- parameters: by id or by name. An unknown name or id, or one of another type, is
  // ignored (a getter answers 0/false) and reported once per parameter. ---
  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value);
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const;
  void SetInteger(int id, int value);
  void SetInteger(std::string_view name, int value);
  int GetInteger(int id) const;
  int GetInteger(std::string_view name) const;
  void SetBool(int id, bool value);
  void SetBool(std::string_view name, bool value);
  // Also answers whether a trigger is set.
  bool GetBool(int id) const;
  bool GetBool(std::string_view name) const;
  // A trigger stays set until a transition that tests it is taken (or ResetTrigger).
  void SetTrigger(int id);
  void SetTrigger(std::string_view name);
  void ResetTrigger(int id);
  void ResetTrigger(std::string_view name);
  bool HasParameter(int id) const;

  // --- playback ---
  // Jumps to a state at once (no fade); an unknown state is reported once and ignored.
  // Throws ArgumentOutOfRangeError for a non-finite time.
  void Play(std::string_view stateName, float normalizedTime = 0.0f);
  // Cross-fades from the current pose to a state over `seconds`.
  void CrossFade(std::string_view stateName, float seconds);
  // The state playing (during a cross-fade, the one faded to); "" without a controller.
  const std::string& CurrentStateName() const;
  // Time in the playing state as a fraction of its clip: grows past 1 in a looping state
  // (2.5 = halfway through the third play); stays within 0..1 in a non-looping one; an empty
  // state is at 1.
  float NormalizedTime() const;
  bool IsInTransition() const { return hasSource_; }
  // Advances by `seconds` (of this animator's own clock, before Speed()) and writes the pose.
  // The frame loop calls it; tests and tools may call it directly.
  void Update(float seconds);
  // Puts animated values back to rest, then binds the controller's node paths and materials
  // again and takes their current values as the new rest values. For trees that changed shape.
  void Rebind();

  // --- events ---
  // Calls owner->method() for each event of that name while owner is alive.
  template <class T, class M>
  EventToken AddEventHandler(std::string_view eventName, T* owner, void (M::*method)()) {
    static_assert(std::is_base_of_v<Object, T>, "an event handler's owner is a node or a component");
    static_assert(std::is_base_of_v<M, T>, "the method must belong to the owner's class");
    if (owner == nullptr || method == nullptr)
      throw ArgumentError("An animation event handler needs an owner and a method.");
    Ref<T> ref(owner);
    return AddHandler(
        eventName,
        [ref, method] {
          if (T* o = ref.Get()) (o->*method)();
        },
        owner, MethodKeyOf(method));
  }
  // Calls handler for each event of that name; with an owner, only while the owner is alive.
  EventToken AddEventHandler(std::string_view eventName, std::function<void()> handler, const Object* owner = nullptr);
  bool RemoveEventHandler(EventToken token);
  template <class T, class M>
  bool RemoveEventHandler(std::string_view eventName, T* owner, void (M::*method)()) {
    return RemoveHandler(eventName, owner, MethodKeyOf(method));
  }
  // Every handler of that owner; returns how many.
  int RemoveEventHandlers(const Object* owner);

  void OnCheckContent() override;
  void OnAfterUpdate() override;

 private:
  using MethodKey = std::array<unsigned char, 16>;
  template <class Method>
  static MethodKey MethodKeyOf(Method method) {
    static_assert(sizeof(Method) <= sizeof(MethodKey), "member pointer too large for a handler key");
    MethodKey key{};
    std::memcpy(key.data(), &method, sizeof(Method));
    return key;
  }

  struct Playhead {
    int state = -1;
    double time = 0.0;      // seconds into the state; past the clip's length in a looping one
    double prevTime = 0.0;  // before the last advance, for root motion
    bool entryPending = false;
  };
  struct Target {
    Ref<SceneNode> node;
    Ref<IMaterialProperties> material;
    bool valid = false;
  };
  struct ParamValue {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  struct Handler {
    int nameHash = 0;
    std::string name;
    Ref<Object> owner;
    bool hasOwner = false;
    MethodKey key{};
    bool hasKey = false;
    std::function<void()> fn;
    EventToken token = 0;
    bool alive = true;
  };

  EventToken AddHandler(std::string_view eventName, std::function<void()> fn, const Object* owner,
                        const MethodKey& key);
  bool RemoveHandler(std::string_view eventName, const Object* owner, const MethodKey& key);
  void KillHandler(Handler& h);
  void CompactHandlers();

  // Parameters
  int ParamIndex(int id, std::string_view name, AnimatorParameterType type, bool reading) const;
  int ParamIndexByName(std::string_view name, AnimatorParameterType type, bool reading) const;
  void ResetParameters();
  void EnsureParameters() const;
  void WarnOnce(std::vector<std::string>& warned, const std::string& key, const std::string& message) const;

  // Playback
  void SyncController();
  void Bind();
  void ReserveBindingStorage();
  void RestoreRest();
  void EnterState(Playhead& p, int state, float normalizedTime);
  void StartFade(int destination, float seconds);
  bool TakeTransition();
  bool TransitionPasses(const AnimatorTransition& t) const;
  double ClipLength(int state) const;
  double SampleTime(const Playhead& p) const;
  float NormalizedTimeOf(const Playhead& p) const;
  float FadeWeight() const;
  void Advance(Playhead& p, double animatorSeconds);
  Vec3 RootDisplacement(const Playhead& p) const;

  // Pose
  void SampleState(const Playhead& p, std::vector<float>& values, std::vector<unsigned char>& mask) const;
  void EvaluateBlend(std::vector<float>& out, std::vector<unsigned char>& outMask);
  void WriteChannels(const std::vector<float>& values, const std::vector<unsigned char>& mask);
  void ApplyPose(const Vec3& rootDelta);
  bool IsRootPosition(int binding) const;

  // Events
  void FireEntryEvents(const Playhead& p);
  void FireEventsBetween(int state, double from, double to);
  // False once the animator is gone or its playback was changed by a handler.
  bool FireEvent(int state, const AnimationEvent& e);
  bool Interrupted() const;

  std::shared_ptr<const AnimationGraph> controller_;
  float speed_ = 1.0f;
  bool applyRootMotion_ = false;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::GameTime;

  mutable std::vector<ParamValue> params_;

  Playhead current_;
  Playhead source_;  // the state faded from, while hasSource_ and not a snapshot
  bool hasSource_ = false;
  bool sourceIsSnapshot_ = false;  // a fade interrupted by another: fade from its frozen pose
  float fadeDuration_ = 0.0f;
  float fadeElapsed_ = 0.0f;

  bool bound_ = false;
  uint64_t boundRevision_ = 0;
  int rootPositionBinding_ = -1;
  std::vector<Target> targets_;         // per binding
  std::vector<float> rest_;             // per channel
  std::vector<unsigned char> isAngle_;  // per channel: blended along the shorter way round
  std::vector<float> pose_, sampleA_, sampleB_, snapshot_;
  std::vector<unsigned char> poseMask_, maskA_, maskB_, snapshotMask_, lastWritten_;

  // Changes whenever the playing state is replaced, so that an update notices a handler that
  // called Play or SetController while it was firing events.
  uint64_t serial_ = 0;
  uint64_t updateSerial_ = 0;

  std::vector<std::shared_ptr<Handler>> handlers_;  // shared: one held while it runs
  EventToken lastToken_ = 0;
  int dispatchDepth_ = 0;
  bool handlersDirty_ = false;

  mutable std::vector<std::string> warned_;
};

}  // namespace Engine
