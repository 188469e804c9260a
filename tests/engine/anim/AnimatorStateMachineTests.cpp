// Parameters, conditions, triggers, exit times and cross-fades.
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace Engine;
using Corvane::Testing::AnimatorTest;
using Corvane::Testing::HoldClip;
using Corvane::Testing::MakeClip;

namespace {

// "A" has index 0 and is where an animator starts; "B" has index 1. The tests use these numbers
// directly in their transitions. Both states loop, so they keep running however long a test steps,
// and a missing clip is replaced by an empty one of one second, which gives the state a length to
// measure time by.
std::shared_ptr<AnimationGraph> TwoStates(std::shared_ptr<const AnimationClip> a = nullptr,
                                              std::shared_ptr<const AnimationClip> b = nullptr) {
  auto c = std::make_shared<AnimationGraph>();
  c->AddState("A", a ? a : MakeClip("A", 1.0f), 1.0f, true);
  c->AddState("B", b ? b : MakeClip("B", 1.0f), 1.0f, true);
  return c;
}

// Sets no exit time, so the conditions alone decide. A duration of 0 switches at once, and a
// longer one makes a cross-fade.
AnimatorTransition To(int destination, std::vector<AnimatorCondition> conditions, float duration = 0.0f) {
  AnimatorTransition t;
  t.destination = destination;
  t.conditions = std::move(conditions);
  t.duration = duration;
  return t;
}

using StateMachineTest = AnimatorTest;

// Defaults are given as floats whatever the type, so 3.0f becomes the integer 3 and 1.0f becomes
// true. The trigger is given none and starts unset.
TEST_F(StateMachineTest, ParametersStartAtTheirDefaultsAndReadBackByIdOrName) {
  auto c = std::make_shared<AnimationGraph>();
  c->AddParameter("Speed", AnimatorParameterType::Float, 0.5f);
  c->AddParameter("Stage", AnimatorParameterType::Int, 3.0f);
  c->AddParameter("IsOpen", AnimatorParameterType::Bool, 1.0f);
  c->AddParameter("Die", AnimatorParameterType::Trigger);
  c->AddState("A", nullptr);
  Animator* animator = AddAnimator(c);

  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.5f);
  EXPECT_EQ(animator->GetInteger("Stage"), 3);
  EXPECT_TRUE(animator->GetBool("IsOpen"));
  EXPECT_FALSE(animator->GetBool("Die"));

  const int speed = Animator::StringToHash("Speed");
  const int die = Animator::StringToHash("Die");
  // The animator and the controller must hash names alike, because an id made by one is looked up
  // in the other.
  EXPECT_EQ(speed, AnimationGraph::NameHash("Speed"));
  animator->SetFloat(speed, 2.25f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.25f);
  animator->SetInteger("Stage", -4);
  EXPECT_EQ(animator->GetInteger(Animator::StringToHash("Stage")), -4);
  animator->SetBool(Animator::StringToHash("IsOpen"), false);
  EXPECT_FALSE(animator->GetBool("IsOpen"));
  animator->SetTrigger(die);
  // GetBool also reads triggers, which is how the tests see whether one is still waiting.
  EXPECT_TRUE(animator->GetBool(die));
  animator->ResetTrigger("Die");
  EXPECT_FALSE(animator->GetBool(die));
  EXPECT_TRUE(animator->HasParameter(die));
  EXPECT_FALSE(animator->HasParameter(Animator::StringToHash("Nope")));
}

TEST_F(StateMachineTest, UnknownOrMistypedParametersAreIgnoredWithOneWarningPerName) {
  auto c = std::make_shared<AnimationGraph>();
  c->AddParameter("Speed", AnimatorParameterType::Float, 1.0f);
  c->AddParameter("Die", AnimatorParameterType::Trigger);
  c->AddState("A", nullptr);
  Animator* animator = AddAnimator(c);
  CapturingLogSink log;

  animator->SetFloat("Sped", 3.0f);
  animator->SetFloat("Sped", 4.0f);
  // Reading an unknown parameter gives 0. This is the third use of the wrong name, and it still
  // adds no second warning.
  EXPECT_FLOAT_EQ(animator->GetFloat("Sped"), 0.0f);
  const int ghost = Animator::StringToHash("Ghost");
  animator->SetBool(ghost, true);
  animator->SetBool(ghost, true);
  animator->SetFloat("Die", 1.0f);   // a trigger, not a float
  animator->SetBool("Speed", true);  // a float, not a bool

  // One each for "Sped", "Ghost", "Die" and "Speed", although seven calls went wrong in six writes
  // and one read.
  EXPECT_EQ(log.Count(LogLevel::Warning), 4);
  EXPECT_EQ(log.Count(LogLevel::Warning, "'Sped'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "'Ghost'"), 1) << "an id hashed by StringToHash is reported by its name";
  EXPECT_EQ(log.Count(LogLevel::Warning, "'Die' is a trigger, not a float"), 1);
  // The mistyped writes were dropped, not converted: "Speed" keeps its default and the trigger
  // stays unset.
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f);
  EXPECT_FALSE(animator->GetBool("Die"));
}

TEST_F(StateMachineTest, NamesSharingAnIdAreToldApart) {
  // "liquid" and "costarring" have the same 32-bit id.
  ASSERT_EQ(Animator::StringToHash("liquid"), Animator::StringToHash("costarring"));
  auto c = std::make_shared<AnimationGraph>();
  c->AddParameter("liquid", AnimatorParameterType::Float);
  // An id alone could not tell the two parameters apart, so the second declaration is refused.
  EXPECT_THROW(c->AddParameter("costarring", AnimatorParameterType::Float), ArgumentError);
  c->AddState("A", nullptr);
  Animator* animator = AddAnimator(c);
  CapturingLogSink log;
  // Passed as a name, not an id. The lookup has to compare the text as well as the hash, or this
  // would write 2 into "liquid".
  animator->SetFloat("costarring", 2.0f);
  EXPECT_FLOAT_EQ(animator->GetFloat("liquid"), 0.0f) << "by name, only the declared name matches";
  EXPECT_EQ(log.Count(LogLevel::Warning, "'costarring' does not exist"), 1);
}

TEST_F(StateMachineTest, ConditionsCompareParametersAsDeclared) {
  struct Case {
    const char* name;
    AnimatorParameterType type;
    AnimatorConditionMode mode;
    float threshold;
    float value;  // float/int value, or bool as 0/1
    bool taken;
  };
  // Greater and Less are strict, so a value equal to the threshold takes no transition. If and
  // IfNot leave the threshold unused, hence the 0 in the bool rows.
  const Case cases[] = {
      {"float above", AnimatorParameterType::Float, AnimatorConditionMode::Greater, 0.5f, 0.6f, true},
      {"float equal is not greater", AnimatorParameterType::Float, AnimatorConditionMode::Greater, 0.5f, 0.5f, false},
      {"float below", AnimatorParameterType::Float, AnimatorConditionMode::Less, 0.5f, 0.4f, true},
      {"float not below", AnimatorParameterType::Float, AnimatorConditionMode::Less, 0.5f, 0.5f, false},
      {"int equals", AnimatorParameterType::Int, AnimatorConditionMode::Equals, 2.0f, 2.0f, true},
      {"int differs", AnimatorParameterType::Int, AnimatorConditionMode::Equals, 2.0f, 3.0f, false},
      {"int not equals", AnimatorParameterType::Int, AnimatorConditionMode::NotEquals, 2.0f, 3.0f, true},
      {"int greater", AnimatorParameterType::Int, AnimatorConditionMode::Greater, 2.0f, 3.0f, true},
      {"bool true", AnimatorParameterType::Bool, AnimatorConditionMode::If, 0.0f, 1.0f, true},
      {"bool true, is false", AnimatorParameterType::Bool, AnimatorConditionMode::If, 0.0f, 0.0f, false},
      {"bool false", AnimatorParameterType::Bool, AnimatorConditionMode::IfNot, 0.0f, 0.0f, true},
      {"bool false, is true", AnimatorParameterType::Bool, AnimatorConditionMode::IfNot, 0.0f, 1.0f, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case gets a controller of its own, since the parameter's type and the transition differ
    // from row to row.
    auto c = TwoStates();
    c->AddParameter("P", k.type);
    c->AddTransition(0, To(1, {c->MakeCondition("P", k.mode, k.threshold)}));
    SceneNode* node = world.CreateNode(k.name);
    auto* animator = node->AddComponent<Animator>(c);
    // The setter has to match the declared type; a mistyped write would be ignored and the
    // parameter would keep its starting value.
    if (k.type == AnimatorParameterType::Float) animator->SetFloat("P", k.value);
    if (k.type == AnimatorParameterType::Int) animator->SetInteger("P", static_cast<int>(k.value));
    if (k.type == AnimatorParameterType::Bool) animator->SetBool("P", k.value != 0.0f);
    // One frame is enough: the transition has neither an exit time nor a duration, so it is taken
    // in the first update in which its condition holds.
    world.Step(FRAME);
    EXPECT_EQ(animator->CurrentStateName(), k.taken ? "B" : "A");
    world.DestroyNow(node);
  }
}

TEST_F(StateMachineTest, ATriggerIsConsumedOnlyByATransitionThatTestsIt) {
  auto c = std::make_shared<AnimationGraph>();
  c->AddParameter("Attack", AnimatorParameterType::Trigger);
  int idle = c->AddState("Idle", MakeClip("Idle", 1.0f), 1.0f, true);
  int attack = c->AddState("Attack", MakeClip("Attack", 0.5f));
  c->AddTransition(idle, To(attack, {c->MakeCondition("Attack", AnimatorConditionMode::If)}));
  AnimatorTransition back;
  // Built by hand because it has an exit time and no conditions: it leaves when the clip has
  // played once, at normalised time 1.
  back.destination = idle;
  back.leavesAtExitTime = true;
  back.exitTime = 1.0f;
  c->AddTransition(attack, back);
  Animator* animator = AddAnimator(c);
  world.Step(0.125f);

  animator->SetTrigger("Attack");
  // Enters "Attack" at time 0, so the 0.5 s clip needs four more steps to end.
  world.Step(0.125f);
  EXPECT_EQ(animator->CurrentStateName(), "Attack");
  EXPECT_FALSE(animator->GetBool("Attack")) << "taking the transition consumes the trigger";

  // Set again while in Attack, whose only transition does not test it: it waits, set.
  animator->SetTrigger("Attack");
  Frames(3, 0.125f);  // 0.375 s of the 0.5 s clip
  EXPECT_EQ(animator->CurrentStateName(), "Attack");
  EXPECT_TRUE(animator->GetBool("Attack"));
  // The playhead reaches 0.5 s, normalised time 1. The step ends in "Idle" with the trigger still
  // set, so the second transition is left for the next step.
  world.Step(0.125f);  // the clip ends: back to Idle, where the waiting trigger fires at once
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  world.Step(0.125f);
  EXPECT_EQ(animator->CurrentStateName(), "Attack");
  EXPECT_FALSE(animator->GetBool("Attack"));
}

// The clip of "A" lasts 2 s, so the exit time of 0.75 is reached after 1.5 s.
TEST_F(StateMachineTest, ExitTimeWaitsForTheNormalisedTimeAndForTheConditions) {
  auto c = TwoStates(MakeClip("A", 2.0f));
  c->AddParameter("Go", AnimatorParameterType::Bool);
  AnimatorTransition t = To(1, {c->MakeCondition("Go", AnimatorConditionMode::If)});
  t.leavesAtExitTime = true;
  t.exitTime = 0.75f;
  c->AddTransition(0, t);
  Animator* animator = AddAnimator(c);
  animator->SetBool("Go", true);

  Frames(5, 0.25f);  // 1.25 s of 2: normalised 0.625
  EXPECT_EQ(animator->CurrentStateName(), "A");
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.625f);
  animator->SetBool("Go", false);
  // Brings the clip to 1.75 s, normalised 0.875.
  Frames(2, 0.25f);  // past the exit time, but the condition fails
  EXPECT_EQ(animator->CurrentStateName(), "A");
  animator->SetBool("Go", true);
  // The exit time was passed in an earlier step and is not crossed again here, yet the transition
  // is taken. The exit time is a point to have reached, not a single moment that can be missed.
  world.Step(0.25f);
  EXPECT_EQ(animator->CurrentStateName(), "B");
  // "B" starts from its beginning; the step that takes the transition does not also advance it.
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
}

TEST_F(StateMachineTest, AnyStateTransitionRestartsItsDestinationOnlyWhenAllowed) {
  for (bool toSelf : {false, true}) {
    SCOPED_TRACE(toSelf ? "may restart itself" : "may not restart itself");
    auto c = TwoStates();
    // True from the start, so the condition holds in each step and only the flag below decides
    // what happens once "B" is playing.
    c->AddParameter("Dead", AnimatorParameterType::Bool, 1.0f);
    AnimatorTransition t = To(1, {c->MakeCondition("Dead", AnimatorConditionMode::If)});
    t.canTransitionToSelf = toSelf;
    c->AddTransition(AnimationGraph::ANY_STATE, t);
    SceneNode* node = world.CreateNode("N");
    auto* animator = node->AddComponent<Animator>(c);
    Frames(3, 0.125f);
    EXPECT_EQ(animator->CurrentStateName(), "B");
    // The first step enters "B" at 0. When it may not restart, the other two steps add 0.125 each,
    // giving 0.25. When it may, each step enters it afresh and the time stays at 0.
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), toSelf ? 0.0f : 0.25f);
    world.DestroyNow(node);
  }
}

TEST_F(StateMachineTest, CrossFadeBlendsTheTwoClipsLinearlyOverItsDuration) {
  auto a = HoldClip("A", "Body", AnimatedProperty::Position, 0, 0.0f);
  a->AddCurve("Body", AnimatedProperty::Scale, 1, Curve::Constant(0, 1, 3));  // only A: fades back to rest
  // "B" has no curve for the scale, so the blend uses the body's rest scale of 1 on that side.
  auto c = TwoStates(a, HoldClip("B", "Body", AnimatedProperty::Position, 0, 10.0f));
  c->AddParameter("Go", AnimatorParameterType::Trigger);
  c->AddTransition(0, To(1, {c->MakeCondition("Go", AnimatorConditionMode::If)}, 0.5f));
  Animator* animator = AddAnimator(c);
  world.Step(0.125f);
  animator->SetTrigger("Go");
  world.Step(0.125f);  // the transition starts: still all A
  EXPECT_TRUE(animator->IsInTransition());
  // The destination counts as the current state from the first moment of the fade, even though the
  // pose is still all "A".
  EXPECT_EQ(animator->CurrentStateName(), "B");
  EXPECT_FLOAT_EQ(body->LocalPosition().x, 0.0f);
  // 0.25 s of the 0.5 s fade gives equal weights: position (0 + 10) / 2 = 5 and scale (3 + 1) / 2
  // = 2.
  Frames(2, 0.125f);
  EXPECT_FLOAT_EQ(body->LocalPosition().x, 5.0f);
  EXPECT_FLOAT_EQ(body->LocalScale().y, 2.0f);
  // The full 0.5 s is reached, so "B" has all the weight and the scale is back at rest.
  Frames(2, 0.125f);
  EXPECT_FLOAT_EQ(body->LocalPosition().x, 10.0f);
  EXPECT_FLOAT_EQ(body->LocalScale().y, 1.0f);
  EXPECT_FALSE(animator->IsInTransition());
}

// The clips hold x at 0, 10 and 20, so the position alone tells how far each blend has got.
TEST_F(StateMachineTest, AFadeCutShortFadesOnFromWhereTheBlendHadGot) {
  auto c = TwoStates(HoldClip("A", "Body", AnimatedProperty::Position, 0, 0.0f),
                     HoldClip("B", "Body", AnimatedProperty::Position, 0, 10.0f));
  c->AddState("C", HoldClip("C", "Body", AnimatedProperty::Position, 0, 20.0f), 1.0f, true);
  c->AddParameter("ToB", AnimatorParameterType::Trigger);
  c->AddParameter("ToC", AnimatorParameterType::Trigger);
  c->AddTransition(0, To(1, {c->MakeCondition("ToB", AnimatorConditionMode::If)}, 0.5f));
  // Starts from any state, so it can also be taken while the fade from "A" to "B" is still
  // running.
  c->AddTransition(AnimationGraph::ANY_STATE, To(2, {c->MakeCondition("ToC", AnimatorConditionMode::If)}, 0.5f));
  Animator* animator = AddAnimator(c);
  animator->SetTrigger("ToB");
  // This step starts the fade with no weight on "B"; the two after it bring it to 0.25 of 0.5 s.
  world.Step(0.125f);
  Frames(2, 0.125f);
  ASSERT_FLOAT_EQ(body->LocalPosition().x, 5.0f);

  animator->SetTrigger("ToC");
  // The old fade still advances to 0.375 of 0.5 s, so x is 7.5. That blended pose becomes the
  // start of the new fade; starting from "B" alone would make the body jump to 10.
  world.Step(0.125f);  // A->B would be at 7.5 by now; the new fade starts from that pose
  EXPECT_EQ(animator->CurrentStateName(), "C");
  EXPECT_FLOAT_EQ(body->LocalPosition().x, 7.5f);
  // Halfway from 7.5 to 20 is 13.75.
  Frames(2, 0.125f);
  EXPECT_FLOAT_EQ(body->LocalPosition().x, 7.5f + (20.0f - 7.5f) * 0.5f);
  Frames(2, 0.125f);
  EXPECT_FLOAT_EQ(body->LocalPosition().x, 20.0f);
}

TEST_F(StateMachineTest, PlayAndCrossFadeJumpByStateName) {
  auto c = TwoStates(HoldClip("A", "Body", AnimatedProperty::Position, 1, 0.0f),
                     HoldClip("B", "Body", AnimatedProperty::Position, 1, 4.0f, 2.0f));
  Animator* animator = AddAnimator(c);
  world.Step(FRAME);
  // The second argument is a normalised time: 0.5 of the 2 s clip is 1 s. The state changes within
  // the call, before any step.
  animator->Play("B", 0.5f);
  EXPECT_EQ(animator->CurrentStateName(), "B");
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
  // Adds 0.25 s to the 1 s already played: 1.25 / 2 = 0.625.
  world.Step(0.25f);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.625f);
  EXPECT_FLOAT_EQ(body->LocalPosition().y, 4.0f);

  animator->CrossFade("A", 1.0f);
  // A quarter of the one-second fade has passed: 4 * 0.75 + 0 * 0.25 = 3. A fade asked for between
  // updates moves in the very next step, unlike one started by a transition inside an update.
  world.Step(0.25f);
  EXPECT_FLOAT_EQ(body->LocalPosition().y, 3.0f);

  CapturingLogSink log;
  // An unknown state name leaves the animator where it is, and asking twice gives one warning.
  animator->Play("Nowhere");
  animator->Play("Nowhere");
  EXPECT_EQ(animator->CurrentStateName(), "A");
  EXPECT_EQ(log.Count(LogLevel::Warning, "'Nowhere'"), 1);
}

TEST_F(StateMachineTest, ASpeedParameterScalesTheStatesPlayback) {
  auto c = std::make_shared<AnimationGraph>();
  c->AddParameter("Speed", AnimatorParameterType::Float, 1.0f);
  // The state's own speed is 2, and the parameter bound below multiplies it without replacing it.
  int walk = c->AddState("Walk", MakeClip("Walk", 1.0f), 2.0f, true);
  c->SetStateSpeedParameter(walk, "Speed");
  Animator* animator = AddAnimator(c);
  animator->SetFloat("Speed", 0.5f);
  animator->SetSpeed(0.5f);
  world.Step(0.25f);
  // State speed, parameter and animator speed are multiplied together: 0.25 s * 2 * 0.5 * 0.5 =
  // 0.125 s of a one-second clip.
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f * 2.0f * 0.5f * 0.5f);
}

}  // namespace
