// The shipped content: the hero template, the eight crossbows and the player's bolts load from
// assets/, carry what the code needs, and the hero set up with two shipped crossbows runs,
// shoots and dies without a single warning.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CharacterTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetValidator.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Body.h"
#include "engine/render/Material.h"
#include "engine/render/MeshView.h"
#include "engine/ui/Canvas.h"

namespace Corvane::Testing {
namespace {

using Gameplay::Characters::Character;
using Gameplay::Shooting::CrossbowView;
using Gameplay::Shooting::Bullets::BulletViewComponent;

constexpr const char* CHARACTER = "Prefabs/Character/Character";

class CharacterContentTest : public CharacterTest {
 protected:
  void SetUp() override {
    // The base must go first: it loads the joystick from the test data, and the asset root is
    // moved to the shipped content only afterwards.
    CharacterTest::SetUp();
    Engine::PhysicsLayers::LoadDefault();  // the content names its layers
    // From here on, template paths resolve in the shipped assets, so the small test catalogue's
    // paths no longer apply.
    Engine::Assets::SetRootDirectory(CORVANE_TEST_DATA_DIR "/../../assets");
  }
  void TearDown() override {
    // The base checks the log for errors before the layers are reset, so that later tests do not
    // inherit them.
    CharacterTest::TearDown();
    Engine::PhysicsLayers::Reset();
  }

  // Sets the weapons only; start position, speed and health keep the config's defaults. The
  // templates load at once, so this may be called only after SetUp has moved the asset root.
  static std::shared_ptr<Configuration::CharacterConfig> ShippedConfig() {
    std::vector<Configuration::WeaponConfigDTO> weapons;
    // A weapon is picked by this name, so it must match the one passed to Setup.
    weapons.emplace_back("Hunter", BoltSetting("Prefabs/Bullets/PlayerArrow"), 0.2f, 3, 1.0f,
                         Configuration::WeaponVisualConfig{}, Crossbow("Prefabs/Crossbows/Crossbow1"));
    weapons.emplace_back("Shadow", BoltSetting("Prefabs/Bullets/PlayerArrowCurved"), 0.3f, 2, 1.5f,
                         Configuration::WeaponVisualConfig{}, Crossbow("Prefabs/Crossbows/Crossbow8"));
    auto config = std::make_shared<Configuration::CharacterConfig>();
    config->SetWeaponsConfig(Engine::AssetRef<Configuration::WeaponsConfig>(
        std::make_shared<Configuration::WeaponsConfig>(std::move(weapons))));
    return config;
  }
};

// Runs the validator over all content but fails only for problems in the hero's, crossbows' and
// player bolts' files.
TEST_F(CharacterContentTest, TheHeroCrossbowsAndBoltsPassTheContentCheck) {
  const Engine::ValidationReport report = Engine::AssetValidator::Run();
  for (const Engine::ValidationProblem& problem : report.problems) {
    const std::string& file = problem.file;
    // A search from the back limited to position 0 matches only at the start, so this tests for a
    // prefix: a path with the folder further inside does not count.
    const bool ours = file.rfind("Prefabs/Character/", 0) == 0 || file.rfind("Prefabs/Crossbows/", 0) == 0 ||
                      file.rfind("Prefabs/Bullets/Player", 0) == 0;
    EXPECT_FALSE(ours) << problem.ToString();
  }
  // Guards against an empty pass: a validator that found no files would report no problems either.
  EXPECT_GT(report.checkedFiles, 50);
  // Without this, errors logged about other folders would fail the test in TearDown.
  log.Clear();  // what the check says about other folders is their owners' business
}

TEST_F(CharacterContentTest, TheHeroTemplateCarriesEveryReferenceAndItsAnimator) {
  // Setup is not called, so the references checked below come from the template itself.
  Engine::SceneNode* root = Engine::Assets::LoadTemplate(CHARACTER)->Instantiate(zone->Node());
  auto* c = root->GetComponent<Character>();
  ASSERT_NE(c, nullptr);
  const int characterLayer = Engine::Layers::NameToLayer("Character");
  EXPECT_EQ(root->Layer(), characterLayer);

  EXPECT_NE(c->HealthBar(), nullptr);
  EXPECT_NE(c->GetHintsView(), nullptr);
  ASSERT_NE(c->ModelRootTransform(), nullptr);
  ASSERT_NE(c->LeftHandRoot(), nullptr);
  ASSERT_NE(c->RightHandRoot(), nullptr);
  EXPECT_TRUE(c->LeftHandRoot()->IsChildOf(c->ModelRootTransform())) << "the crossbows lean with the body";
  for (auto* shooter : {c->LeftShootController(), c->RightShootController()}) {
    ASSERT_NE(shooter, nullptr);
    // The link must lead back to this very copy, not just to some character.
    EXPECT_EQ(shooter->GetEntity(), c);
    EXPECT_EQ(shooter->Node()->Layer(), characterLayer) << "the hands' bolts belong to the character's side";
  }
  // A template naming one hand twice would pass every check in the loop above.
  EXPECT_NE(c->LeftShootController(), c->RightShootController());

  auto* canvas = c->HealthBar()->GetComponent<Engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->RenderMode(), Engine::CanvasRenderMode::WorldSpace);

  // Enemy bolts are triggers: they find the character by a solid collider on its own node.
  auto* collider = root->GetComponent<Engine::Collider>();
  ASSERT_NE(collider, nullptr);
  // A trigger here would leave the enemy bolts, which are triggers too, without the solid collider
  // they look for.
  EXPECT_FALSE(collider->IsTrigger());
  auto* body = root->GetComponent<Engine::Body>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->IsKinematic());

  ASSERT_NE(c->AnimationController(), nullptr);
  Engine::Animator* animator = c->AnimationController()->GetAnimator();
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(animator->Controller(), nullptr);
  const Engine::AnimationGraph& controller = *animator->Controller();
  const int speed = controller.FindParameter("Speed");
  const int die = controller.FindParameter("Die");
  // A missing parameter gives a negative index, so the test must stop here before the indexes are
  // used below.
  ASSERT_GE(speed, 0);
  ASSERT_GE(die, 0);
  EXPECT_EQ(controller.Parameters()[speed].type, Engine::AnimatorParameterType::Float);
  EXPECT_EQ(controller.Parameters()[die].type, Engine::AnimatorParameterType::Trigger);
  for (const char* state : {"Idle", "Run", "Die"}) EXPECT_GE(controller.FindState(state), 0) << state;
  EXPECT_EQ(controller.States()[controller.DefaultState()].name, "Idle");
  world.DestroyNow(root);
}

TEST_F(CharacterContentTest, TheEightCrossbowsHaveALaunchPointAndALookOfTheirOwn) {
  // A set of whole colour lists: two crossbows clash only if their parts have the same colours in
  // the same order and number.
  std::set<std::vector<uint32_t>> looks;
  for (int i = 1; i <= 8; ++i) {
    const std::string path = "Prefabs/Crossbows/Crossbow" + std::to_string(i);
    SCOPED_TRACE(path);
    auto* crossbow = Crossbow(path).Instantiate();
    ASSERT_NE(crossbow, nullptr);
    ASSERT_NE(crossbow->LaunchTransform(), nullptr);
    EXPECT_GT(crossbow->LaunchTransform()->LocalPosition().z, 0.3f) << "the bolts leave from the front";
    // A look: the colours of its parts, in order, and how many parts it has.
    std::vector<uint32_t> look;
    for (auto* renderer : crossbow->Node()->GetComponentsInChildren<Engine::MeshView>()) {
      ASSERT_NE(renderer->material, nullptr);
      const Engine::Rgba c = renderer->material->color;
      // Packs a colour into one number, a byte per channel with red highest. Red 1, green 0.5 and
      // blue 0 become 255, 127 and 0, or 0xFF7F00; the cast drops the fraction of 127.5.
      look.push_back(static_cast<uint32_t>(c.r * 255) << 16 | static_cast<uint32_t>(c.g * 255) << 8 |
                     static_cast<uint32_t>(c.b * 255));
    }
    EXPECT_GE(look.size(), 6u) << "a crossbow is more than a stick";
    // The insert reports false when an equal list is already there. Shapes are not compared, so
    // models that differ only in mesh count as the same look.
    EXPECT_TRUE(looks.insert(look).second) << "looks like another crossbow";
    world.DestroyNow(crossbow->Node());
  }
}

TEST_F(CharacterContentTest, ThePlayersBoltsHaveATrailAHitEffectAndATrigger) {
  for (const char* path : {"Prefabs/Bullets/PlayerArrow", "Prefabs/Bullets/PlayerArrowHoming", "Prefabs/Bullets/PlayerArrowCurved"}) {
    SCOPED_TRACE(path);
    // Goes through the same setting a weapon uses, so the reference to the bolt's template is
    // tested along with the bolt.
    auto* view = BoltSetting(path)->BulletViewPrefab().Instantiate();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->TrailParticle(), nullptr);
    ASSERT_NE(view->HitParticle(), nullptr);
    EXPECT_FALSE(view->HitParticle()->Node()->ActiveSelf()) << "the hit effect only plays as a copy";
    auto* collider = view->GetComponent<Engine::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->IsTrigger());
    world.DestroyNow(view->Node());
  }
}

// Plays a short run from start to death with shipped parts, driven by the test joystick. Errors
// are left to the base TearDown; the last line here adds warnings.
TEST_F(CharacterContentTest, TheShippedHeroRunsShootsAndDiesWithoutAWarning) {
  auto* c = Engine::Assets::LoadTemplate(CHARACTER)
                ->Instantiate({0, 0, 0}, Engine::Quat::Identity(), zone->Node())
                ->GetComponent<Character>();
  // The names pick the left and right weapon from the shipped catalogue above.
  c->Setup(zone, ShippedConfig(), joystick, 6.0f, "Hunter", "Shadow");
  Frames(1);
  c->Activate();
  // One unit along x in a single frame, so the hero should run towards positive x.
  Drag(0, 0, 1, 0);
  Lift();
  Frames(15);  // still working off the swipe
  EXPECT_GT(c->CurrentPosition().x, 0.5f);
  // Both bolts and their parent are real scene nodes, so counting children shows that shots were
  // made.
  EXPECT_GE(bulletsRoot->ChildCount(), 2);
  EXPECT_EQ(c->AnimationController()->GetAnimator()->CurrentStateName(), "Run");

  Damage lethal(1000);
  c->HitDamage(lethal);
  // Gives the animator time to leave "Run" and settle in the death state, which the shipped graph
  // calls "Die".
  Frames(60);
  EXPECT_EQ(c->AnimationController()->GetAnimator()->CurrentStateName(), "Die");
  EXPECT_FALSE(c->HealthBar()->Node()->ActiveSelf());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0) << (log.Entries().empty() ? "" : log.Entries().front().message);
}

}  // namespace
}  // namespace Corvane::Testing
