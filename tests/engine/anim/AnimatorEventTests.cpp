// Animation events: when they fire, who receives them, and handlers that change the animator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace Engine;
using Corvane::Testing::AnimatorTest;
using Corvane::Testing::EventRecorder;
using Corvane::Testing::MakeClip;

namespace {

// "Main" is added first and no default is set, so an animator starts in it. "Other" has no clip
// and no transition leads to it; a test gets there by calling Play.
std::shared_ptr<AnimationGraph> OneState(std::shared_ptr<const AnimationClip> clip, bool loop) {
  auto c = std::make_shared<AnimationGraph>();
  c->AddState("Main", std::move(clip), 1.0f, loop);
  c->AddState("Other", nullptr);
  return c;
}

using EventTest = AnimatorTest;

// The steps of 0.125 s and the event times are exact in binary, so the playhead lands precisely on
// 0.5 after four steps and on 1.0 after eight. With a step such as 0.1 the sums would round, and
// the checks for an event exactly on the playhead would prove nothing.
TEST_F(EventTest, EventsFireOnceAtTheStartInTheMiddleAndAtTheEndOfAClip) {
  auto clip = MakeClip("Once", 1.0f);
  clip->AddEvent(0.0f, "Start");
  clip->AddEvent(0.5f, "Mid");
  clip->AddEvent(1.0f, "End");
  Animator* animator = AddAnimator(OneState(clip, false));
  std::vector<std::string> log;
  // The name is captured by value because the loop variable is gone by the time a handler runs;
  // the log is captured by reference so that all three handlers append to the same list.
  for (const char* name : {"Start", "Mid", "End"})
    animator->AddEventHandler(name, [&log, name] { log.push_back(name); });

  world.Step(0.125f);
  EXPECT_EQ(log, (std::vector<std::string>{"Start"}));
  Frames(3, 0.125f);
  EXPECT_EQ(log, (std::vector<std::string>{"Start", "Mid"})) << "an event exactly on the playhead fires";
  // Steps five to seven bring the playhead to 0.875, between "Mid" and "End", so the log must not
  // grow.
  Frames(3, 0.125f);
  EXPECT_EQ(log.size(), 2u);
  world.Step(0.125f);
  EXPECT_EQ(log, (std::vector<std::string>{"Start", "Mid", "End"}));
  Frames(8, 0.125f);  // held on its last frame: nothing more
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(EventTest, ALoopingClipFiresItsEventsOnEveryPassEvenInOneLongStep) {
  auto clip = MakeClip("Loop", 0.5f);
  clip->AddEvent(0.0f, "a");
  clip->AddEvent(0.25f, "b");
  auto controller = OneState(clip, true);

  std::string byFrames, byOneStep;
  Animator* stepped = AddAnimator(controller);
  stepped->AddEventHandler("a", [&] { byFrames += 'a'; });
  stepped->AddEventHandler("b", [&] { byFrames += 'b'; });
  Frames(8, 0.125f);
  // Eight steps make one second, two passes of the 0.5 s clip: a at 0, b at 0.25, a at 0.5, b at
  // 0.75, and a again at 1.0, where the third pass begins.
  EXPECT_EQ(byFrames, "ababa");

  // By hand, outside the frame loop: enter, then a whole second at once.
  auto* direct = world.CreateNode("Direct")->AddComponent<Animator>(controller);
  direct->AddEventHandler("a", [&] { byOneStep += 'a'; });
  direct->AddEventHandler("b", [&] { byOneStep += 'b'; });
  direct->Update(0.0f);
  // This one update spans both wraps of the clip, so the events have to be collected pass by pass
  // and in time order to give the same string as the small steps.
  direct->Update(1.0f);
  EXPECT_EQ(byOneStep, "ababa");
}

// The open/close cycle of an interface popup: its show animation raises an event when it
// starts (the popup is open: nothing happens) and its close animation raises the same event when
// it ends (the popup is closed: it destroys itself).
class PopupBase : public Component {
 public:
  // Hashed once during static initialisation and shared by all popups, so SetBool takes the ready
  // id instead of a name.
  static inline const int IS_OPEN = Animator::StringToHash("IsOpen");

  // The Animator has to be on the node before the popup is added, since the pointer found here is
  // used straight away. The handler is registered with this component as its owner. The method it
  // names is virtual, so a call through the member pointer reaches the override in a derived
  // popup.
  void OnCreate() override {
    animator_ = GetComponent<Animator>();
    animator_->AddEventHandler("OnStartShowAnimationEvent", this, &PopupBase::OnStartShowAnimationEvent);
  }
  // Relies on OnCreate having run first, because it uses the animator found there.
  void OnEnable() override {
    isShowed_ = true;
    animator_->SetBool(IS_OPEN, true);
  }
  // Only starts the closing: the flag is cleared and the controller is told to leave its open
  // state. The node lives on until the close clip raises its event, which then finds the flag
  // cleared.
  void Close() {
    isShowed_ = false;
    animator_->SetBool(IS_OPEN, false);
  }
  // The same event name arrives from both clips, so the flag is what tells them apart: true means
  // the show clip has started, false means the close clip has ended.
  virtual void OnStartShowAnimationEvent() {
    if (!isShowed_) GetWorld()->Destroy(Node());
  }

 private:
  Ref<Animator> animator_;
  bool isShowed_ = false;
};

class CountingPopup : public PopupBase {
 public:
  void OnStartShowAnimationEvent() override {
    // Counted before the base call, because that call may destroy the node this component belongs
    // to.
    ++events;
    PopupBase::OnStartShowAnimationEvent();
  }
  int events = 0;
};

TEST_F(EventTest, APopupOpensWithAStartEventAndIsDestroyedByTheEndOfItsCloseAnimation) {
  auto open = MakeClip("Open", 0.25f);
  open->AddCurve("", AnimatedProperty::Scale, 0, Curve::Linear(0, 0, 0.25f, 1));
  open->AddEvent(0.0f, "OnStartShowAnimationEvent");
  auto close = MakeClip("Close", 0.25f);
  close->AddCurve("", AnimatedProperty::Scale, 0, Curve::Linear(0, 1, 0.25f, 0));
  close->AddEvent(0.25f, "OnStartShowAnimationEvent");
  auto c = std::make_shared<AnimationGraph>();
  c->AddParameter("IsOpen", AnimatorParameterType::Bool);
  int hidden = c->AddState("Hidden", nullptr);
  int opened = c->AddState("Open", open);
  int closing = c->AddState("Close", close);
  // Builds a transition to the given state that tests "IsOpen" alone. The parameter is declared
  // above, before a condition is made from its name.
  auto when = [&](int to, AnimatorConditionMode mode) {
    AnimatorTransition t;
    t.destination = to;
    t.conditions = {c->MakeCondition("IsOpen", mode)};
    return t;
  };
  c->AddTransition(hidden, when(opened, AnimatorConditionMode::If));
  c->AddTransition(opened, when(closing, AnimatorConditionMode::IfNot));

  SceneNode* node = world.CreateNode("SettingPopup");
  // The Ref turns false when the node is destroyed, which the raw pointers cannot show. After the
  // last frames only the Ref is read; node and popup would be dangling by then.
  Ref<SceneNode> alive = node;
  node->AddComponent<Animator>(c);
  auto* popup = node->AddComponent<CountingPopup>();

  // Twice the length of the show clip, so the clip has finished and the node is held at its last
  // scale of 1. The one event counted is the one at the clip's start.
  Frames(60);  // half a second at 120 frames a second
  EXPECT_EQ(popup->events, 1);
  EXPECT_FLOAT_EQ(node->LocalScale().x, 1.0f);
  ASSERT_TRUE(alive);

  popup->Close();
  // The first of these frames enters "Close" at time 0 and the other 28 advance it to 28 / 120 =
  // 0.233 s, just short of the event at 0.25 s.
  Frames(29);
  EXPECT_EQ(popup->events, 1);
  EXPECT_TRUE(alive) << "still closing";
  // The playhead needs 30 advancing frames, so the end comes in frame 31 after Close(). Frame 32
  // leaves one spare for rounding in the sum of frame times.
  Frames(3);
  EXPECT_FALSE(alive) << "the close animation's end event destroyed it";
}

TEST_F(EventTest, HandlersEndWithTheirOwnersAndReceiversGetEveryEventWhileEnabled) {
  auto clip = MakeClip("Beat", 0.5f);
  clip->AddEvent(0.25f, "Ping");
  Animator* animator = AddAnimator(OneState(clip, true));
  std::vector<std::string> log;
  // Sits on the animator's own node, which is why it hears events as a receiver. The two recorders
  // below sit on other nodes and are reached only through the handlers registered for them.
  auto* receiver = actor->AddComponent<EventRecorder>(&log, true);
  SceneNode* other = world.CreateNode("Other");
  auto* listener = other->AddComponent<EventRecorder>(&log);
  auto* second = world.CreateNode("Second")->AddComponent<EventRecorder>(&log);
  animator->AddEventHandler("Ping", listener, &EventRecorder::OnA);
  animator->AddEventHandler("Ping", second, &EventRecorder::OnB);
  EventToken token = animator->AddEventHandler("Ping", [&] { log.push_back("fn"); });

  world.Step(0.25f);
  // Handlers run in the order they were added, and the receiver is told after them.
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "fn", "recv:Ping"}));

  log.clear();
  // The listener's handler is never removed by hand: destroying the node that owns it has to be
  // enough, or the next "Ping" would call into a destroyed component.
  world.Destroy(other);
  EXPECT_TRUE(animator->RemoveEventHandler(token));
  EXPECT_TRUE(animator->RemoveEventHandler("Ping", second, &EventRecorder::OnB));
  EXPECT_FALSE(animator->RemoveEventHandler("Ping", second, &EventRecorder::OnB));
  // The playhead goes from 0.25 through 0.5 to 0.75, which is 0.25 into the second pass, so "Ping"
  // comes up once.
  Frames(2, 0.25f);
  EXPECT_EQ(log, (std::vector<std::string>{"recv:Ping"}));

  log.clear();
  receiver->SetEnabled(false);
  CapturingLogSink warnings;
  // One more second crosses "Ping" twice, at 1.25 and 1.75 s, so a count of one shows that the
  // warning is not repeated.
  Frames(4, 0.25f);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(warnings.Count(LogLevel::Warning, "'Ping'"), 1) << "an unreceived event is reported once";
}

TEST_F(EventTest, AHandlerThatChangesTheAnimatorCutsTheRestOfThatUpdateShort) {
  auto clip = MakeClip("Main", 1.0f);
  clip->AddEvent(0.25f, "Jump");
  clip->AddEvent(0.5f, "Late");
  auto controller = OneState(clip, false);
  std::vector<std::string> log;

  Animator* animator = AddAnimator(controller);
  animator->AddEventHandler("Jump", [&] {
    log.push_back("jump");
    animator->Play("Other");
  });
  animator->AddEventHandler("Late", [&] { log.push_back("late"); });
  // One update covers the whole clip, so both events are due in it. "Jump" comes first and
  // switches state, and "Late", which belongs to the state just left, must then be dropped.
  animator->Update(1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"jump"}));
  EXPECT_EQ(animator->CurrentStateName(), "Other");

  // A handler destroying the animator's node at once: the update ends without touching it.
  log.clear();
  SceneNode* doomed = world.CreateNode("Doomed");
  auto* victim = doomed->AddComponent<Animator>(controller);
  victim->AddEventHandler("Jump", [&] {
    log.push_back("jump");
    // This destroys the animator while its Update is still running further up the call stack, so
    // Update may not read its own members after the handler returns. The log entry is written
    // first, and nothing follows this call in the handler either.
    world.DestroyNow(doomed);
  });
  victim->AddEventHandler("Late", [&] { log.push_back("late"); });
  victim->Update(1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"jump"}));
  // The pointers doomed and victim are dangling here, so the outcome is read from the log and by
  // looking the node up by name.
  EXPECT_EQ(world.Find("Doomed"), nullptr);
}

}  // namespace
