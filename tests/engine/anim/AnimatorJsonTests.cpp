// Reading controllers and clips from JSON, and the errors content authors see.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace Engine;
using Corvane::Testing::AnimatorTest;
using Corvane::Testing::FakeMaterial;
using nlohmann::json;

namespace {

using JsonTest = AnimatorTest;

// "Open" leads to "Hidden", which is declared after it, so state names in transitions can only be
// resolved once all states are known. "Hidden" is also the second state, which shows that
// "defaultState" wins over the order in the file. The three states take their clip in three ways:
// by name from "clips", not at all, and written inline.
TEST_F(JsonTest, AControllerReadFromJsonPlaysAsWritten) {
  const json doc = json::parse(R"({
    "parameters": [
      {"name": "IsOpen", "type": "bool"},
      {"name": "Speed", "type": "float", "default": 1.5},
      {"name": "Die", "type": "trigger"}
    ],
    "clips": {
      "Open": {
        "length": 0.5,
        "curves": [
          {"path": "Body", "property": "scale", "keys": [[0, [0, 0, 1]], [0.5, [1, 2, 1]]]},
          {"path": "Body", "property": "material._Color.a", "keys": [[0, 0], [0.5, 1]]}
        ],
        "events": [{"time": 0, "name": "Opened"}]
      }
    },
    "defaultState": "Hidden",
    "states": [
      {"name": "Open", "clip": "Open",
       "transitions": [{"to": "Hidden", "conditions": [{"parameter": "IsOpen", "mode": "false"}], "duration": 0.25}]},
      {"name": "Hidden", "transitions": [{"to": "Open", "conditions": [{"parameter": "IsOpen"}]}]},
      {"name": "Dead", "speedParameter": "Speed",
       "clip": {"curves": [{"property": "position.y", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": -1}]}]}}
    ],
    "anyStateTransitions": [{"to": "Dead", "conditions": [{"parameter": "Die"}]}]
  })");
  auto controller = AnimationGraph::FromJson(doc, "UI/Popup");
  // Stops the test when the count is wrong, because the lines below index into the list.
  ASSERT_EQ(controller->States().size(), 3u);
  EXPECT_EQ(controller->States()[controller->DefaultState()].name, "Hidden");
  EXPECT_EQ(controller->States()[2].clip->Name(), "Dead") << "an inline clip is named after its state";

  // Placed on "Body", the node named by the path of the material curve, and before the animator is
  // added.
  auto* material = body->AddComponent<FakeMaterial>();
  Animator* animator = AddAnimator(controller);
  int opened = 0;
  animator->AddEventHandler("Opened", [&] { ++opened; });
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.5f);

  animator->SetBool("IsOpen", true);
  // The first step takes the transition and enters "Open" at time 0, which already fires the event
  // placed at 0.
  world.Step(0.25f);
  EXPECT_EQ(animator->CurrentStateName(), "Open");
  EXPECT_EQ(opened, 1);
  // The playhead is now at 0.25 of 0.5 s, halfway between the keys. The scale goes from (0, 0, 1)
  // to (1, 2, 1), so it reads (0.5, 1, 1), and the alpha from 0 to 1 reads 0.5.
  world.Step(0.25f);
  EXPECT_FLOAT_EQ(body->LocalScale().x, 0.5f);
  EXPECT_FLOAT_EQ(body->LocalScale().y, 1.0f);
  EXPECT_FLOAT_EQ(body->LocalScale().z, 1.0f);
  EXPECT_FLOAT_EQ(material->colors["_Color"].a, 0.5f);

  animator->SetTrigger("Die");
  // Enters "Dead" at time 0 through the any-state transition, although "IsOpen" is still true. The
  // clip starts to move in the next step.
  world.Step(0.25f);
  EXPECT_EQ(animator->CurrentStateName(), "Dead");
  world.Step(0.25f);
  EXPECT_FLOAT_EQ(actor->LocalPosition().y, -0.375f) << "0.25 s at the speed parameter's 1.5";
  // "Opened" has not fired again, since "Open" was entered just once.
  EXPECT_EQ(opened, 1);
}

// A speed parameter that is not a number (a measured speed gone bad) holds the clip where it
// is; once the parameter is a number again the clip plays on from there.
TEST_F(JsonTest, ASpeedParameterThatIsNotANumberHoldsTheClip) {
  // The curve falls by 1 over one second, so the body's y is the negated playhead, and the event
  // at 0.5 shows whether time has passed that point.
  const json doc = json::parse(R"({
    "parameters": [{"name": "Speed", "type": "float", "default": 1}],
    "states": [
      {"name": "Walk", "speedParameter": "Speed", "loop": true,
       "clip": {"curves": [{"path": "Body", "property": "position.y", "keys": [[0, 0], [1, -1]]}],
                "events": [{"time": 0.5, "name": "Step"}]}}
    ]
  })");
  Animator* animator = AddAnimator(AnimationGraph::FromJson(doc, "Walker"));
  int steps = 0;
  animator->AddEventHandler("Step", [&] { ++steps; });
  world.Step(0.25f);
  EXPECT_FLOAT_EQ(body->LocalPosition().y, -0.25f);
  // One value after another is set without a good one in between. A NaN added to the playhead
  // would stay there for good, since NaN plus any number is NaN, so it has to be kept out before
  // the time is advanced.
  for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
    animator->SetFloat("Speed", bad);
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(body->LocalPosition().y, -0.25f) << bad;
  }
  // The playhead is still at 0.25. A speed of infinity must not sweep it over the event at 0.5.
  EXPECT_EQ(steps, 0);
  animator->SetFloat("Speed", 1);
  // These two steps go from 0.25 to 0.5, where the event fires, and on to 0.75. The time spent on
  // bad speeds is not made up.
  world.Step(0.25f);
  world.Step(0.25f);
  EXPECT_FLOAT_EQ(body->LocalPosition().y, -0.75f);
  EXPECT_EQ(steps, 1);
}

// Keys come in three forms: [time, value], [time, value, tangent, tangent] and an object with
// named members.
TEST_F(JsonTest, CurveKeysAreLinearUnlessTheyGiveTangentsOrStep) {
  struct Case {
    const char* keys;
    float t;
    float expected;
  };
  // Second case: the line rises to 2 and falls back to 0, so halfway down is 1. One shared flat
  // tangent at the middle key would give 1.25 instead, so the two sides need their own slopes.
  // Third case: flat tangents follow 3u² - 2u³, which at 0.25 is 0.15625, times 2 is 0.3125.
  // Fourth case: a step key holds its value right up to the next key.
  const Case cases[] = {
      {R"([[0, 0], [1, 2]])", 0.25f, 0.5f},
      {R"([[0, 0], [1, 2], [2, 0]])", 1.5f, 1.0f},
      {R"([[0, 0, 0, 0], [1, 2, 0, 0]])", 0.25f, 0.3125f},  // flat tangents: ease in and out
      {R"([{"time": 0, "value": 0, "step": true}, {"time": 1, "value": 2}])", 0.99f, 0.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.keys);
    // In nlohmann's initialiser lists, a list of pairs that start with a string becomes an object
    // and other lists become arrays. The extra pair of braces after "curves" therefore makes an
    // array holding one curve object, and removing it would change the document.
    json doc = {{"curves", {{{"property", "position.x"}, {"keys", json::parse(k.keys)}}}}};
    auto clip = AnimationClip::FromJson(doc, "Test");
    // The curve is read by index below, so a missing one has to end the test here.
    ASSERT_EQ(clip->Curves().size(), 1u);
    EXPECT_NEAR(clip->Curves()[0].curve.Evaluate(k.t), k.expected, 1e-5f);
  }
}

TEST_F(JsonTest, ClipsNamedOutsideTheFileComeFromTheResolver) {
  auto walk = std::make_shared<AnimationClip>("Walk");
  walk->SetLength(2.0f);
  const json doc = json::parse(R"({"states": [{"name": "Walk", "clip": "Shared/Walk", "loop": true}]})");
  // The file declares no clips of its own, so the name goes to the function given as the last
  // argument. It answers null for a name it does not know.
  auto controller = AnimationGraph::FromJson(
      doc, "Enemy", [&](std::string_view name) { return name == "Shared/Walk" ? walk : nullptr; });
  // The state shares the very clip the resolver returned; nothing is copied.
  EXPECT_EQ(controller->States()[0].clip, walk);
  // With no resolver there is nowhere left to look for the name, and the load fails instead of
  // leaving the state without a clip.
  EXPECT_THROW(AnimationGraph::FromJson(doc, "Enemy"), ArgumentError);
}

// Each case is a small document and the start of the message it must cause. The place is a JSON
// pointer: array positions count from 0, and a slash inside a key is written ~1, so the clip
// "UI/Open" appears as UI~1Open. The root itself is shown as a single slash.
TEST_F(JsonTest, ErrorsNameTheFileTheJsonPathAndWhatWasExpected) {
  struct Case {
    const char* doc;
    const char* expected;  // part of the message, after "Anim/Test: "
  };
  // Apart from the first two, the documents hold a state "A", so that a missing state does not
  // hide the error meant. Some errors compare values: a key at 0.25 after one at 0.5 is out of
  // order and reported as index 2, an event at 0.75 lies beyond a length of 0.5, and an exit time
  // of 1.5 needs a second pass that a clip without looping does not have.
  const Case cases[] = {
      {R"({})", "/: missing key 'states'"},
      {R"({"states": []})", "/states: expected at least one state"},
      {R"({"states": [{"name": "A"}], "stats": 1})", "/stats: unknown key 'stats'"},
      {R"({"states": [{"name": 3}]})", "/states/0/name: expected a string, found a number"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "/states/1/name: The state 'A' is declared twice."},
      {R"({"states": [{"name": "A", "clip": "Walk"}]})", "/states/0/clip: unknown clip 'Walk'"},
      {R"({"states": [{"name": "A"}], "defaultState": "Nope"})", "/defaultState: unknown state 'Nope'"},
      {R"({"parameters": [{"name": "P", "type": "number"}], "states": [{"name": "A"}]})",
       "/parameters/0/type: expected \"float\", \"int\", \"bool\" or \"trigger\", found \"number\""},
      {R"({"parameters": [{"name": "Die", "type": "trigger", "default": true}], "states": [{"name": "A"}]})",
       "/parameters/0/default: a trigger has no default"},
      {R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]})",
       "/states/0/transitions/0/to: unknown state 'B'"},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A", "exitTime": 1, "duration": "fast"}]}]})",
       "/states/0/transitions/0/duration: expected a number, found a string"},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "IsOpn"}]}]}]})",
       "/states/0/transitions/0/conditions/0/parameter: unknown parameter 'IsOpn'"},
      {R"({"parameters": [{"name": "Speed", "type": "float"}],
           "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Speed", "mode": "equals", "threshold": 1}]}]}]})",
       "/states/0/transitions/0/conditions/0/mode: The float parameter 'Speed' can only be tested with greater or "
       "less."},
      {R"({"parameters": [{"name": "Speed", "type": "float"}],
           "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Speed"}]}]}]})",
       "/states/0/transitions/0/conditions/0: missing key 'mode'"},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
       "/states/0/transitions/0: A transition needs at least one condition or an exit time."},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A", "exitTime": 1.5}]}]})",
       "/states/0/transitions/0/exitTime: The state 'A' does not loop"},
      {R"({"clips": {"UI/Open": {"curves": [{"property": "postion.y", "keys": [[0, 1]]}]}}, "states": [{"name": "A"}]})",
       "/clips/UI~1Open/curves/0/property: expected a property such as"},
      {R"({"clips": {"Open": {"curves": [{"property": "position.y", "keys": [[0, 1], [0.5, 2], [0.25, 3]]}]}}, "states": [{"name": "A"}]})",
       "/clips/Open/curves/0/keys/2: expected keys in time order"},
      {R"({"clips": {"Open": {"curves": [{"property": "scale", "keys": [[0, [1, 1]]]}]}}, "states": [{"name": "A"}]})",
       "/clips/Open/curves/0/keys/0/1: expected 3 numbers, found 2"},
      {R"({"clips": {"Open": {"length": 0.5, "events": [{"time": 0.75, "name": "End"}]}}, "states": [{"name": "A"}]})",
       "/clips/Open/events/0/time: expected an event time within the clip's length"},
      {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "scale.x", "keys": []}]}}]})",
       "/states/0/clip/curves/0/keys: expected at least one key"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.doc);
    // The text itself is valid JSON in all cases; what is wrong is its content, so parsing happens
    // outside the try block.
    const json doc = json::parse(k.doc);
    try {
      AnimationGraph::FromJson(doc, "Anim/Test");
      ADD_FAILURE() << "no error";
    } catch (const ArgumentError& e) {
      // Searches for a part of the message, so a case may leave out the end, as the one for a
      // misspelt property does. The document's name in front is part of what is searched for.
      EXPECT_NE(std::string(e.what()).find(std::string("Anim/Test: ") + k.expected), std::string::npos) << e.what();
    }
  }
}

}  // namespace
