// The game's sound, heard in the mix the real mixer renders: a scripted scene whose sounds must
// start at the moments they were caused (found by their onsets in the mix and told apart by
// their shape), and the real game's menu music with the settings popup's switches.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/SoundSystem.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsLayers.h"
#include "game/gameplay/enemies/EnemyView.h"
#include "game/gameplay/enemies/abilities/Exploder.h"
#include "game/ui/ScreenController.h"
#include "game/ui/menu/SettingPopup.h"
#include "game/ui/menu/SoundSwitch.h"
#include "game/ui/widgets/ButtonClickAnimation.h"
#include "game/utils/SoundPrefs.h"
#include "support/GameInstall.h"

namespace Corvane::Testing {

namespace {

constexpr float FRAME = 1.0f / 120.0f;
constexpr int RATE = Engine::SoundSystem::OUTPUT_RATE;
constexpr float THRESHOLD = 0.004f;

float Level(const std::vector<float>& mix, int64_t frame) {
  return std::max(std::fabs(mix[static_cast<size_t>(2 * frame)]), std::fabs(mix[static_cast<size_t>(2 * frame + 1)]));
}

// Frames where a sound starts: the level rises above the threshold after at least 20 ms below it.
std::vector<int64_t> Onsets(const std::vector<float>& mix) {
  std::vector<int64_t> onsets;
  int64_t quiet = RATE;
  for (int64_t i = 0; i < static_cast<int64_t>(mix.size() / 2); ++i) {
    if (Level(mix, i) > THRESHOLD) {
      if (quiet >= RATE / 50) onsets.push_back(i);
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return onsets;
}

// How alike two stretches of sound are, 1 for the same shape at any level.
float Likeness(const std::vector<float>& a, int64_t atA, const std::vector<float>& b, int64_t atB, int64_t frames) {
  double ab = 0, aa = 0, bb = 0;
  for (int64_t i = 0; i < frames; ++i) {
    const double x = a[static_cast<size_t>(2 * (atA + i))], y = b[static_cast<size_t>(2 * (atB + i))];
    ab += x * y;
    aa += x * x;
    bb += y * y;
  }
  return aa > 0 && bb > 0 ? static_cast<float>(ab / std::sqrt(aa * bb)) : 0.0f;
}

void SetSound(Engine::Component& component, const char* field, const char* clip) {
  Engine::TypeRegistry::FindFor(component)->SetField(component, field, Engine::Json{{"clip", clip}, {"gain", 0.8}});
}

// The sound alone, rendered as the game would play it.
std::vector<float> Alone(const char* clip) {
  Engine::World world;
  auto* sound = world.AddSystem<Engine::SoundSystem>(world);
  Engine::SoundRecording mix;
  sound->RenderTo(&mix);
  Engine::SoundRef ref(clip);
  ref.gain = 0.8f;
  sound->Play(ref);
  for (int i = 0; i < 120; ++i) world.Step(FRAME);
  return mix.samples;
}

}  // namespace

TEST(GameSound, AScriptedSceneSoundsAtTheMomentsItsEventsHappen) {
  Engine::World world;
  auto* sound = world.AddSystem<Engine::SoundSystem>(world);
  Engine::SoundRecording mix;
  sound->RenderTo(&mix);

  Engine::SceneNode* buttonNode = world.CreateNode("Button");
  auto* button = buttonNode->AddComponent<UI::Buttons::ButtonClickAnimation>();
  SetSound(*button, "tapSound", "Audio/Tap");
  Engine::SceneNode* enemyNode = world.CreateNode("Enemy");
  enemyNode->SetPosition({0, 0, 10});
  auto* view = enemyNode->AddComponent<Gameplay::Enemies::EnemyView>();
  SetSound(*view, "hurtSound", "Audio/EnemyHurt");
  auto* exploder = enemyNode->AddComponent<Gameplay::Enemies::Exploder>();
  exploder->SetEnabled(false);  // fired by hand below, with no enemy to wait for
  exploder->SetCenterExplosion(enemyNode);
  SetSound(*exploder, "explosionSound", "Audio/Explosion");

  // The script: what happens after how many frames. Each sound starts in the next frame.
  int frame = 0;
  auto until = [&](int n) {
    for (; frame < n; ++frame) world.Step(FRAME);
  };
  until(30);
  button->AnimationDown();  // a tap: 31
  until(90);
  view->VisualizeEnemyDamage();  // a hit: 91
  until(150);
  world.MutableTime().timeScale = 0.0f;  // the skill offer opens
  until(151);
  view->VisualizeEnemyDamage();  // a hit in the paused game waits ...
  until(170);
  button->AnimationDown();  // ... while the popup's tap plays: 171
  until(210);
  world.MutableTime().timeScale = 1.0f;  // the game goes on, and so does the hit: 211
  until(270);
  exploder->Explosion();  // 271
  until(400);

  struct Expected {
    int frame;
    const char* clip;
  } expected[] = {{31, "Audio/Tap"}, {91, "Audio/EnemyHurt"}, {171, "Audio/Tap"}, {211, "Audio/EnemyHurt"},
                  {271, "Audio/Explosion"}};
  const std::vector<int64_t> onsets = Onsets(mix.samples);
  ASSERT_EQ(onsets.size(), std::size(expected));
  for (size_t i = 0; i < onsets.size(); ++i) {
    const int64_t at = static_cast<int64_t>(expected[i].frame) * RATE / 120;
    EXPECT_NEAR(onsets[i], at, RATE / 250) << expected[i].clip << " at frame " << expected[i].frame;
    // And it is that sound: its shape matches the clip played alone.
    const std::vector<float> alone = Alone(expected[i].clip);
    const std::vector<int64_t> start = Onsets(alone);
    ASSERT_FALSE(start.empty());
    EXPECT_GT(Likeness(mix.samples, onsets[i], alone, start[0], RATE / 25), 0.97f) << expected[i].clip;
  }
  EXPECT_EQ(mix.Frames(), std::llround(world.GetTime().unscaledTime * RATE));
}

TEST(GameSound, TheMenuPlaysItsMusicAndTheSettingsSwitchesApplyAtOnce) {
  Engine::PhysicsLayers::LoadDefault();
  struct ResetLayers {
    ~ResetLayers() { Engine::PhysicsLayers::Reset(); }
  } resetLayers;
  GameInstall install(7, std::nullopt);
  auto* sound = install.world->AddSystem<Engine::SoundSystem>(*install.world);
  Engine::SoundRecording mix;
  sound->RenderTo(&mix);
  install.LoadScene();
  for (int i = 0; i < 240; ++i) install.world->Step(FRAME);
  EXPECT_EQ(sound->MusicPath(), "Audio/Music/Menu");
  auto loudest = [&](int64_t from) {
    float peak = 0.0f;
    for (int64_t i = from; i < mix.Frames(); ++i) peak = std::max(peak, Level(mix.samples, i));
    return peak;
  };
  EXPECT_GT(loudest(RATE), 0.05f);  // the music has faded in under the menu

  auto* popup = UI::Common::ScreenController::Instance()->ShowPopup<UI::Popups::SettingPopup>();
  ASSERT_NE(popup, nullptr);
  for (int i = 0; i < 30; ++i) install.world->Step(FRAME);
  std::vector<UI::Components::SoundSwitch*> switches = popup->Node()->GetComponentsInChildren<UI::Components::SoundSwitch>();
  ASSERT_EQ(switches.size(), 2u);
  UI::Components::SoundSwitch* music = switches[0]->Kind() == UI::Components::SoundSwitchKind::Music ? switches[0] : switches[1];
  EXPECT_TRUE(music->IsOn());
  music->Toggle();
  EXPECT_EQ(install.store.GetString(Utils::SoundPrefs::MusicKey), "0");
  EXPECT_FALSE(sound->MusicOn());
  for (int i = 0; i < 30; ++i) install.world->Step(FRAME);
  const int64_t silentFrom = mix.Frames();
  for (int i = 0; i < 60; ++i) install.world->Step(FRAME);
  EXPECT_EQ(loudest(silentFrom), 0.0f);
  music->Toggle();
  EXPECT_TRUE(Utils::SoundPrefs::IsMusicOn());
  EXPECT_TRUE(sound->MusicOn());
}

}  // namespace Corvane::Testing
