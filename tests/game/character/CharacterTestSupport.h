#pragma once
// The character tests' world: a camera looking straight down on a wide ground slab, a finger
// driven through the real joystick, a play area around the origin, a bullets manager for the
// hands' shots, and a test character (tests/data/character/Templates/Character) set up with two
// weapons of a small catalogue. Any error a hook logs fails the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Vec2.h"
#include "engine/physics/BoxShape.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/config/CharacterConfig.h"
#include "game/config/WeaponConfigDTO.h"
#include "game/config/WeaponsConfig.h"
#include "game/core/Joystick.h"
#include "game/gameplay/character/Character.h"
#include "game/gameplay/entities/IDamager.h"
#include "game/gameplay/shooting/bullets/BulletsManager.h"
#include "game/gameplay/shooting/launchers/settings/ForwardByCurveLauncherSetting.h"
#include "game/gameplay/zone/ActiveGameZone.h"
#include "support/TestWorld.h"

namespace Corvane::Testing {

struct Damage : Gameplay::Entities::IDamager {
  float value;
  explicit Damage(float v) : value(v) {}
  float GetDamageValue() const override { return value; }
};

// The play area's inner border: x within -3..3, z within -6..6.
inline constexpr float BORDER_X = 3.0f;
inline constexpr float BORDER_Z = 6.0f;

// What a test character is set up with.
struct CharacterOptions {
  float movementSpeed = 5.0f;
  float maxHp = 100.0f;
  float rotationBodyFactorAngleMax = 30.0f;
  float speedMoveToPosition = 6.0f;
  Engine::Vec3 startPosition{0, 0, 0};
  std::string leftWeapon = "Left";
  std::string rightWeapon = "Right";
};

class CharacterTest : public WorldTest {
 protected:
  static constexpr int CHARACTER_LAYER = 8;
  static constexpr int GROUND_LAYER = 10;
  // The camera's orthographic half height of 5 units spans the 960 pixels above the centre.
  static constexpr float PIXELS_PER_UNIT = 960.0f / 5.0f;

  using Options = CharacterOptions;

  void SetUp() override {
    Engine::Screen::Reset();
    Engine::Assets::SetRootDirectory(CORVANE_TEST_DATA_DIR "/character");
    script = &Engine::ScriptedInput::Install(world);

    Engine::SceneNode* cameraNode = world.CreateNode("Main Camera");
    cameraNode->SetPosition({0, 10, 0});
    cameraNode->SetEulerAngles({90, 0, 0});
    auto* camera = cameraNode->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5;
    camera->isMain = true;

    Engine::SceneNode* ground = world.CreateNode("Ground");
    ground->SetLayer(GROUND_LAYER);
    ground->SetPosition({0, -0.5f, 0});
    ground->AddComponent<Engine::BoxShape>(Engine::Vec3{200, 1, 200});

    bulletsRoot = world.CreateNode("Bullets");
    world.CreateNode("BulletsManager")->AddComponent<Gameplay::Shooting::Bullets::BulletsManager>()->SetBulletsRoot(bulletsRoot);

    // Made before the character, so it reads the finger before the character reads it.
    joystick = Engine::Assets::LoadTemplate("Core/Joystick")->Instantiate()->GetComponent<Core::Joystick>();
    joystick->Activate();

    zone = MakeZone();
    Frames(1);
  }

  void TearDown() override {
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries().front().message);
    Engine::Screen::Reset();
  }

  Gameplay::ActiveGameZone* MakeZone() {
    Engine::SceneNode* root = world.CreateNode("ActiveGameZone");
    auto* border = world.CreateNode("Border", root)->AddComponent<Engine::BoxShape>(Engine::Vec3{10, 2, 20});
    auto* inner = world.CreateNode("CharacterBorder", root)
                      ->AddComponent<Engine::BoxShape>(Engine::Vec3{2 * BORDER_X, 2, 2 * BORDER_Z});
    Engine::SceneNode* start = world.CreateNode("StartPoint", root);
    start->SetLocalPosition({0, 0, -4});
    auto* area = root->AddComponent<Gameplay::ActiveGameZone>();
    area->Configure(border, inner, start);
    area->OnCheckContent();
    return area;
  }

  static Engine::TemplateRef<Gameplay::Shooting::CrossbowView> Crossbow(const std::string& path) {
    return Engine::TemplateRef<Gameplay::Shooting::CrossbowView>(
        Engine::AssetRef<Engine::Template>(Engine::Assets::LoadTemplate(path), path));
  }

  static std::shared_ptr<Gameplay::Components::Launchers::Settings::ForwardByCurveLauncherSetting> BoltSetting(
      const std::string& bulletPath) {
    auto setting = std::make_shared<Gameplay::Components::Launchers::Settings::ForwardByCurveLauncherSetting>();
    setting->bulletCount = 1;
    setting->bulletViewPrefab = Engine::TemplateRef<Gameplay::Shooting::Bullets::BulletViewComponent>(
        Engine::AssetRef<Engine::Template>(Engine::Assets::LoadTemplate(bulletPath), bulletPath));
    return setting;
  }

  // The two hands' weapons differ in model and cadence, so a swapped hand shows.
  static std::shared_ptr<Configuration::WeaponsConfig> Catalogue() {
    std::vector<Configuration::WeaponConfigDTO> weapons;
    weapons.emplace_back("Left", BoltSetting("Bullets/Bolt"), 0.25f, 2, 3.0f, Configuration::WeaponVisualConfig{},
                         Crossbow("Crossbows/Tilted"));
    weapons.emplace_back("Right", BoltSetting("Bullets/Bolt"), 0.5f, 3, 4.0f, Configuration::WeaponVisualConfig{},
                         Crossbow("Crossbows/Plain"));
    return std::make_shared<Configuration::WeaponsConfig>(std::move(weapons));
  }

  std::shared_ptr<Configuration::CharacterConfig> MakeConfig(const Options& o) const {
    auto config = std::make_shared<Configuration::CharacterConfig>();
    config->SetWeaponsConfig(Engine::AssetRef<Configuration::WeaponsConfig>(Catalogue()));
    config->SetCharacterStartPosition(o.startPosition);
    config->SetMovementSpeed(o.movementSpeed);
    config->SetMaxHp(o.maxHp);
    config->SetRotationBodyFactorAngleMax(o.rotationBodyFactorAngleMax);
    return config;
  }

  // Instantiated inside the play area and set up at once, as the level run does; its first
  // frame has run when this returns. Inactive until Activate.
  Gameplay::Characters::Character* MakeCharacter(const Options& o = {}, const std::string& path = "Templates/Character") {
    auto* character = Engine::Assets::LoadTemplate(path)
                          ->Instantiate(o.startPosition, Engine::Quat::Identity(), zone->Node())
                          ->GetComponent<Gameplay::Characters::Character>();
    character->Setup(zone, MakeConfig(o), joystick, o.speedMoveToPosition, o.leftWeapon, o.rightWeapon);
    Frames(1);
    return character;
  }

  // The screen point above a ground point (x, z).
  static Engine::Vec2 Over(float x, float z) { return {540.0f + x * PIXELS_PER_UNIT, 960.0f + z * PIXELS_PER_UNIT}; }

  // A finger that comes down at (x, z), then in one frame moves by (dx, dz) over the ground: the
  // joystick's direction is (dx, 0, dz) in that last frame, which this returns after. The finger
  // stays down.
  void Drag(float x, float z, float dx, float dz) {
    script->Press(Over(x, z));
    Frames(1);
    script->MoveTo(Over(x + dx, z + dz));
    Frames(1);
  }
  void Lift() {
    script->Release();
    Frames(1);
  }

  // Damage numbers are copies of the hidden label at the top of the scene; one that has gone
  // waits there hidden for a later hit.
  static bool IsShownNumber(const Engine::SceneNode* root) {
    return root->Name() == "DamageNumber" && root->ActiveSelf() && !root->IsDestroyQueued();
  }
  int DamageNumbers() const {
    int count = 0;
    for (Engine::SceneNode* root : world.Roots())
      if (IsShownNumber(root)) ++count;
    return count;
  }

  // The texts of the damage numbers alive now.
  std::vector<std::string> Labels() const {
    std::vector<std::string> texts;
    for (Engine::SceneNode* root : world.Roots())
      if (IsShownNumber(root))
        if (auto* text = root->GetComponent<Engine::Text>()) texts.push_back(text->GetText());
    return texts;
  }

  Engine::CapturingLogSink log;
  Engine::ScriptedInput* script = nullptr;
  Engine::SceneNode* bulletsRoot = nullptr;
  Core::Joystick* joystick = nullptr;
  Gameplay::ActiveGameZone* zone = nullptr;
};

}  // namespace Corvane::Testing
