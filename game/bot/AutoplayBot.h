#pragma once
// AutoplayBot: plays the game by itself (`corvane --autoplay`), through the same input path as
// a finger. It is a world system: at the end of every frame it looks at the game and queues the
// touches of the next frame on a scripted input back end — taps on the real buttons at their
// screen positions in the menus, and a steering drag on the ground in a level. It never moves
// the character or calls a screen's handler itself.
//
// The run: answer the analytics question (when the menu asks it) with NO, start the level the
// menu offers, pick the first skill of every skill offer, on the
// final screen claim the weapon when one is offered (then put it into the left hand on the
// weapon tab and go back to the main tab) or continue, and start the next level — until the
// asked number of levels has ended and the menu is back. Each level's end is logged
// ("Autoplay: level 1 won in 5321 frames, 64% health left") and kept in Outcomes().
//
// The bot keeps no clock of its own and draws no random numbers: a run with a fixed seed and a
// fixed frame length replays exactly.
//
//   Engine::World world;                                       // the game scene loaded into it
//   auto& bot = Corvane::Bot::AutoplayBot::Install(world, 1);  // before the first frame
//   bot.StepUntilFinished(20000);
//   bot.Outcomes().front().won;
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Vec3.h"
#include "game/bot/FingerDrag.h"
#include "game/bot/ThreatScanner.h"

namespace Engine {
class Button;
class ScriptedInput;
}  // namespace Engine
namespace Corvane::Core {
class Game;
class Meta;
}  // namespace Corvane::Core
namespace Corvane::UI::Components {
class WeaponTab;
}

namespace Corvane::Bot {

struct LevelOutcome {
  int levelNumber = 0;
  bool won = false;
  // Frames from the one in which the level started to the one in which it ended.
  uint64_t frames = 0;
  // The character's health when the level ended, as a share of its full health: how close the
  // fight was (0 once the character has died).
  float healthLeft = 0.0f;
  bool operator==(const LevelOutcome&) const = default;
};

class AutoplayBot final : public Engine::WorldSystem {
 public:
  // Frames the bot waits after a tap before it taps again, so a screen can change meanwhile.
  static constexpr int TAP_COOLDOWN_FRAMES = 30;
  // The frame length StepUntilFinished steps with: the game's 120 frames a second.
  static constexpr float FRAME_SECONDS = 1.0f / 120.0f;

  // Gives `world` a scripted input back end (Engine::InvalidOperationError when it already has
  // an input system: install the bot before a window adds its own) and the bot. `levels` is how
  // many levels to play, 0 for every configured level once. The game scene and the world's
  // UiSystem (which routes the bot's taps) may come before or after.
  static AutoplayBot& Install(Engine::World& world, int levels = 0);

  AutoplayBot(Engine::World& world, Engine::ScriptedInput& input, int levels);

  void OnFrameEnd() override;

  // Steps the world at FRAME_SECONDS until the run is over or `maxFrames` frames have passed;
  // answers IsFinished().
  bool StepUntilFinished(int maxFrames);

  // How many levels the run plays; 0 while the game's configuration is not known yet (with
  // `levels` = 0 it comes from the level list).
  int LevelsToPlay() const;
  // The asked levels have ended and the menu is back; the bot does nothing more.
  bool IsFinished() const { return finished_; }
  const std::vector<LevelOutcome>& Outcomes() const { return outcomes_; }
  // Frames the bot has seen.
  uint64_t FrameCount() const { return frames_; }

  // Raised at each level's end, and once when the run is over.
  Engine::Event<LevelOutcome> LevelFinished;
  Engine::Event<> Finished;

 private:
  Core::Meta* FindMeta();
  void WatchLevel(Core::Meta& meta);
  void PlayLevel(Core::Meta& meta, Core::Game& game);
  // Picks the first offered skill while a skill offer is shown; false when none is.
  bool AnswerSkillOffer(Core::Game& game);
  void Steer(Core::Meta& meta, Core::Game& game);
  void WalkMenus();
  void WalkWeaponTab(UI::Components::WeaponTab& tab);
  // Taps `button` where a finger would reach it; false (and nothing queued) when it cannot.
  bool Tap(const Engine::Button* button);
  // Whether a press there would land on a control (the steering finger keeps off them).
  bool IsOverControl(Engine::Vec2 screenPoint) const;
  bool CanTap() const { return frames_ >= nextTapFrame_; }

  Engine::World& world_;
  Engine::ScriptedInput& input_;
  int levels_;
  Engine::Ref<Core::Meta> meta_;
  FingerDrag finger_;
  ThreatScanner scanner_;
  Engine::Vec3 velocity_;

  uint64_t frames_ = 0;
  // Like a player, the bot looks at the first screen for a moment before its first tap.
  uint64_t nextTapFrame_ = TAP_COOLDOWN_FRAMES;
  bool inLevel_ = false;
  int levelNumber_ = 0;
  int completedAtStart_ = 0;
  uint64_t levelStartFrame_ = 0;
  // The character's health share the last time the bot saw it in the level.
  float healthSeen_ = 0.0f;
  // A weapon was claimed: put it into a hand on the weapon tab before going back.
  bool equipPending_ = false;
  bool finished_ = false;
  std::vector<LevelOutcome> outcomes_;
};

}  // namespace Corvane::Bot
