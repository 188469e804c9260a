// Whole-game figures, headless and on one core: the start-up to the first menu frame (from a cold
// asset cache, as a fresh process has it) and a level played through by the autoplay bot, with its
// speed against real time (the counter "x_real_time": seconds of play simulated per second).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/physics/PhysicsLayers.h"
#include "game/bot/AutoplayBot.h"
#include "game/model/Player.h"
#include "support/GameInstall.h"

namespace {

using Corvane::Bot::AutoplayBot;
using Corvane::Model::Player;
using Corvane::Testing::GameInstall;

// A few thousand frames make a level; far more means the bot is stuck.
constexpr int MAX_FRAMES = 60000;

void Prepare() {
  Engine::Screen::Reset();
  Engine::Assets::SetRootDirectory(CORVANE_DEFAULT_ASSETS_DIR);
  Engine::PhysicsLayers::LoadDefault();
}

void BM_StartUpToFirstMenuFrame(benchmark::State& state) {
  Engine::CapturingLogSink quiet;
  Prepare();
  for (auto _ : state) {
    state.PauseTiming();
    Engine::Assets::Clear();
    state.ResumeTiming();
    {
      GameInstall game(1, std::nullopt);
      game.LoadScene();
      game.world->Step(AutoplayBot::FRAME_SECONDS);
      if (!game.ShowsMainMenu()) state.SkipWithError("the first frame shows no menu");
      state.PauseTiming();  // tearing the world down is not start-up
    }
    state.ResumeTiming();
  }
  Engine::PhysicsLayers::Reset();
}
BENCHMARK(BM_StartUpToFirstMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The level given as the argument, offered to a player who won the ones before it with the
// starting weapons; the bot plays it from the menu to the menu.
void BM_BotPlaysLevel(benchmark::State& state) {
  Engine::CapturingLogSink quiet;
  Prepare();
  Player player;
  player.CompletedLevels = static_cast<int>(state.range(0)) - 1;
  player.SessionCount = 2;
  player.IsTutorialComplete = player.CompletedLevels > 0;
  player.WeaponsNameList = {"Falcon", "Raven"};
  player.SetWeaponNameLeftHand("Falcon");
  player.SetWeaponNameRightHand("Raven");
  double simulatedSeconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<Player> stored;
    if (player.CompletedLevels > 0) stored = player;
    auto game = std::make_unique<GameInstall>(7, stored);
    AutoplayBot& bot = AutoplayBot::Install(*game->world, 1);
    state.ResumeTiming();
    game->LoadScene();
    if (!bot.StepUntilFinished(MAX_FRAMES)) state.SkipWithError("the bot did not finish the level");
    simulatedSeconds += static_cast<double>(bot.FrameCount()) * AutoplayBot::FRAME_SECONDS;
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  state.counters["x_real_time"] = benchmark::Counter(simulatedSeconds, benchmark::Counter::kIsRate);
  Engine::PhysicsLayers::Reset();
}
BENCHMARK(BM_BotPlaysLevel)->Arg(1)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
