/*
 * Loads animated templates and controllers from two folders of test data, "valid" and "faulty",
 * and checks the objects or errors that come out. The asset root directory is shared state: a test
 * points it at its folder first, the loads and content checks after that read from there, and
 * teardown puts the default back. One test follows a good template from file to moving node, one
 * loads broken files in turn, and one runs the content check over both folders.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetValidator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeDescription.h"
#include "support/TestWorld.h"

using namespace Engine;
using Corvane::Testing::WorldTest;

namespace {

// Nothing here refers to the anim descriptions or loaders: they reach the test only the way
// they reach the game, through the anim module itself.
class AnimContentTest : public WorldTest {
 protected:
  // The root outlives the test, so without this a later test in the same program would look for
  // its assets in the anim test data.
  void TearDown() override { Assets::SetRootDirectory(CORVANE_DEFAULT_ASSETS_DIR); }
  static void Use(const char* folder) { Assets::SetRootDirectory(std::string(CORVANE_TEST_DATA_DIR "/anim/") + folder); }
};

TEST_F(AnimContentTest, AnAnimatorPlaysTheControllerItsTemplateNames) {
  Use("valid");
  SceneNode* door = Assets::Load<Template>("Door")->Instantiate();
  auto* animator = door->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  auto controller = Assets::Load<AnimationGraph>("Animations/Door");
  EXPECT_EQ(animator->Controller(), controller);
  EXPECT_FLOAT_EQ(animator->Speed(), 2.0f);
  EXPECT_EQ(animator->UpdateMode(), AnimatorUpdateMode::UnscaledTime);
  // Set up as SetController would: in the default state, with the parameters' defaults.
  EXPECT_EQ(animator->CurrentStateName(), "Closed");
  EXPECT_FALSE(animator->GetBool("IsOpen"));

  // The "Open" state's clip came from its own file, named after it.
  const auto& open = controller->States()[controller->FindState("Open")];
  ASSERT_NE(open.clip, nullptr);
  EXPECT_EQ(open.clip->Name(), "DoorOpen");
  // Loading the clip by its own name has to give the object the controller already holds, not a
  // second copy with equal content.
  EXPECT_EQ(open.clip, Assets::Load<AnimationClip>("Animations/DoorOpen"));

  animator->SetBool("IsOpen", true);
  // The first frame takes the transition and enters "Open" at time 0, so 29 of the 30 frames move
  // the clip: 29 / 120 * 2 = 0.483 s. The tolerance below covers that lag.
  Frames(30);  // a quarter second at speed 2: half the clip
  EXPECT_EQ(animator->CurrentStateName(), "Open");
  EXPECT_NEAR(door->Find("Panel")->LocalScale().x, 2.0f, 0.05f);

  EXPECT_EQ(TypeRegistry::FindFor(*animator)->GetField(*animator, "controller"), "Animations/Door");
}

TEST_F(AnimContentTest, BadAnimationContentNamesFileAndJsonPath) {
  Use("faulty");
  const struct {
    const char* load;
    bool isTemplate;
    const char* file;
    const char* jsonPath;
  } cases[] = {
      {"Animations/BadDuration", false, "Animations/BadDuration.json", "/states/0/transitions/0/duration"},
      {"Animations/MissingClip", false, "Animations/MissingClip.json", "/states/1/clip"},
      {"BadMode", true, "BadMode.json", "/components/0/fields/updateMode"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.load);
    try {
      if (c.isTemplate)
        Assets::Load<Template>(c.load);
      else
        Assets::Load<AnimationGraph>(c.load);
      // Reached only when the load returned normally. The failure is recorded without ending the
      // loop, so the remaining cases still run.
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File(), c.file) << e.what();
      EXPECT_EQ(e.JsonPath(), c.jsonPath) << e.what();
    }
  }
}

TEST_F(AnimContentTest, TheContentCheckKnowsAnimationFiles) {
  Use("valid");
  ValidationReport valid = AssetValidator::Run();
  // The first test loads three files from this folder: the template, its controller and the clip.
  // Adding a file to the folder means changing this count.
  EXPECT_EQ(valid.checkedFiles, 3);
  EXPECT_EQ(valid.ErrorCount(), 0) << valid.ToString();

  Use("faulty");
  ValidationReport faulty = AssetValidator::Run();
  EXPECT_EQ(faulty.ErrorCount(), 3) << faulty.ToString();
  // Searches the whole list, so the check does not depend on the order in which problems are
  // reported.
  EXPECT_TRUE(std::any_of(faulty.problems.begin(), faulty.problems.end(), [](const ValidationProblem& p) {
    return p.file == "Animations/MissingClip.json" && p.jsonPath == "/states/1/clip";
  })) << faulty.ToString();
}

}  // namespace
