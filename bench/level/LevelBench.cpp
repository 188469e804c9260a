// bench_level: the autoplay bot plays levels headless with a fixed seed, and every frame's heap
// allocations (counted by this program's own operator new) and time are recorded per level.
//
//   bench_level [--level N] [--seed S] [--max-frames F] [--stacks K] [--stack-depth D] [--stack-log FILE]
//
// Without --level the bot plays every configured level once from a new player's record, as
// `corvane --autoplay` does; --level N plays level N alone, offered to a player who won the
// levels before it with the starting weapons. --stacks K records the call stack of every
// allocation made in a steady frame and prints the K call stacks that allocated most (each with
// its count and its count per steady frame), to say where steady frames still allocate.
// --stack-log FILE writes, for further sorting, every steady frame that allocated ("frame LEVEL
// INDEX ALLOCATIONS HASH:COUNT ...") and every call stack seen in them ("stack HASH FUNCTION |
// FUNCTION | ...", innermost first).
// Recording call stacks costs each allocation a stack walk: the frame times of such a run are not
// the game's (the allocation counts are).
//
// A frame belongs to a level from the frame in which the level is set up to the one in which it
// ends. Each level frame is of one kind (the first that applies):
//   start   the frame in which the level is set up, and the one after it (its nodes' first starts)
//   end     the frame in which the level ends (won, lost or left)
//   chunk   a frame in which a chunk entered or left a stream, and the one after it
//   offer   a frame in which the skill offer opened or closed, and the one after it
//   steady  every other frame of the level (the skill offer's paused frames included)
// The bot's own work at each frame's end (its scan of the threats, its steering, its scripted
// touches) is counted apart, as "bot": it is not the game's. The world has what `corvane
// --headless` gives it: the sound system (mixing to nowhere) and the debug line collector.
//
// Output: one line per level, then one line per level and kind of frame that is not steady:
//
//   level won frames steady zero%   worst_allocs  mean  median  worst_ms (kind@frame) worst_steady_ms (@frame) bot/frame
//   1     yes  5321   5240  100.0%  0 (@0)        0.3   0       2.41 (start@0)        0.82 (@1877)             12.0
//   ...
//   level kind   frames  max_allocs  mean_allocs  max_ms
//   1     start  2       21034       10517.0      2.41
//
// where frames counts the level's frames; steady its steady ones; zero% the share of steady
// frames with no allocation; worst_allocs the most allocations of one steady frame (and which
// frame, counted from the level's start); mean the allocations per frame over all the level's
// frames and median those of its steady frames; worst_ms the longest frame of the level (its kind
// and frame) and worst_steady_ms the longest steady one; bot/frame the bot's allocations per
// frame. Times are wall clock, so a busy machine shows in them; allocation counts are exact and
// replay with the seed.
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/SoundSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/debug/DebugLineCollector.h"
#include "engine/physics/PhysicsLayers.h"
#include "game/bot/AutoplayBot.h"
#include "game/chunks/ChunksManager.h"
#include "game/core/Game.h"
#include "game/core/Meta.h"
#include "game/model/Player.h"
#include "support/GameInstall.h"
#include "tests/support/CountingOperatorNew.h"

// --- counting allocator (this program only) ------------------------------------------------------

namespace {

constexpr int MAX_STACK_DEPTH = 40;
constexpr size_t STACK_SLOTS = 1u << 16;  // distinct call stacks kept over the run
constexpr size_t FRAME_SLOTS = 1u << 12;  // distinct call stacks of one frame

struct StackSlot {
  uint64_t hash;
  uint64_t count;
  int depth;
  void* frames[MAX_STACK_DEPTH];
};

// An open-addressed table of call stacks with their counts, in memory of its own (malloc), so
// keeping it never counts as an allocation.
struct StackTable {
  StackSlot* slots = nullptr;
  size_t size = 0;
  size_t* used = nullptr;  // the indices of the slots in use, in the order they were taken
  size_t usedCount = 0;
  uint64_t lost = 0;

  bool Init(size_t n) {
    size = n;
    slots = static_cast<StackSlot*>(std::calloc(n, sizeof(StackSlot)));
    used = static_cast<size_t*>(std::calloc(n, sizeof(size_t)));
    return slots != nullptr && used != nullptr;
  }
  void Add(uint64_t hash, int depth, void* const* frames, uint64_t count) {
    for (size_t probe = 0; probe < size; ++probe) {
      const size_t index = (hash + probe) & (size - 1);
      StackSlot& slot = slots[index];
      if (slot.hash == 0) {
        slot.hash = hash;
        slot.depth = depth;
        std::memcpy(slot.frames, frames, sizeof(void*) * static_cast<size_t>(depth));
        used[usedCount++] = index;
      }
      if (slot.hash == hash && slot.depth == depth &&
          std::memcmp(slot.frames, frames, sizeof(void*) * static_cast<size_t>(depth)) == 0) {
        slot.count += count;
        return;
      }
    }
    lost += count;
  }
  // Adds this table's stacks to `into` and empties this one.
  void MoveInto(StackTable* into) {
    for (size_t i = 0; i < usedCount; ++i) {
      StackSlot& slot = slots[used[i]];
      if (into != nullptr) into->Add(slot.hash, slot.depth, slot.frames, slot.count);
      slot = StackSlot{};
    }
    if (into != nullptr) into->lost += lost;
    usedCount = 0;
    lost = 0;
  }
};

// Where allocations are counted: the game's frame, the bot's part of it, or nowhere.
enum class Counting { Off, Game, Bot };

std::atomic<Counting> g_counting{Counting::Off};
std::atomic<uint64_t> g_gameAllocations{0};
std::atomic<uint64_t> g_botAllocations{0};
std::atomic<bool> g_recordStacks{false};
StackTable g_runStacks;    // the steady frames' stacks
StackTable g_frameStacks;  // the current frame's, kept if it turns out steady
thread_local bool t_inRecorder = false;

void RecordStack() {
  if (t_inRecorder) return;
  t_inRecorder = true;
  void* frames[MAX_STACK_DEPTH + 2];
  const int got = backtrace(frames, MAX_STACK_DEPTH + 2);
  // The first two are RecordStack and CountAllocation.
  const int skip = std::min(got, 2);
  const int depth = got - skip;
  uint64_t hash = 1469598103934665603ull;
  for (int i = 0; i < depth; ++i) hash = (hash ^ reinterpret_cast<uintptr_t>(frames[skip + i])) * 1099511628211ull;
  if (hash == 0) hash = 1;
  g_frameStacks.Add(hash, depth, frames + skip, 1);
  t_inRecorder = false;
}

void CountAllocation() noexcept {
  switch (g_counting.load(std::memory_order_relaxed)) {
    case Counting::Off:
      return;
    case Counting::Game:
      g_gameAllocations.fetch_add(1, std::memory_order_relaxed);
      if (g_recordStacks.load(std::memory_order_relaxed)) RecordStack();
      return;
    case Counting::Bot:
      g_botAllocations.fetch_add(1, std::memory_order_relaxed);
      return;
  }
}

}  // namespace

void CountingNew::Seen() noexcept { CountAllocation(); }

namespace {

using Clock = std::chrono::steady_clock;
using Corvane::Bot::AutoplayBot;
using Corvane::Model::Player;
using Corvane::Testing::GameInstall;

// The bot's share of a frame's end: the fence before it switches counting to the bot, the one
// after it back to the game. Both are added around the bot's install, so nothing else sits
// between them but the bot's scripted input.
class BotFence final : public Engine::WorldSystem {
 public:
  explicit BotFence(Counting to) : to_(to) {}
  void OnFrameEnd() override {
    if (g_counting.load(std::memory_order_relaxed) != Counting::Off) g_counting.store(to_, std::memory_order_relaxed);
  }

 private:
  Counting to_;
};

// Drops every log line (the shipped content logs nothing per frame; a level that does shows in
// its allocations).
class QuietLog final : public Engine::ILogSink {
 public:
  QuietLog() { Engine::Log::SetStderrEnabled(false); }
  ~QuietLog() override { Engine::Log::SetStderrEnabled(true); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;
  void Write(Engine::LogLevel, std::string_view) override {}
};

enum class FrameKind { Start, End, Chunk, Offer, Steady };
constexpr const char* KIND_NAMES[] = {"start", "end", "chunk", "offer", "steady"};
constexpr int KIND_COUNT = 5;
// Frames after a level's set-up, a chunk's arrival or departure and a skill offer's opening or
// closing that still belong to that event: what it made gets its first start in the next frame.
constexpr int FOLLOW_FRAMES = 1;

struct FrameRecord {
  FrameKind kind;
  uint64_t allocations;
  double ms;
};

struct LevelRecord {
  int number = 0;
  bool won = false;
  std::vector<FrameRecord> frames;
  uint64_t botAllocations = 0;
};

// What the game shows of its level between two frames.
struct LevelState {
  bool inLevel = false;
  int number = 0;
  bool offerOpen = false;
  // The live chunks of every stream: a chunk entering or leaving changes it.
  std::vector<const void*> chunks;
};

// The game's controller, found once (a search of the whole tree each frame would cost more than
// the frame).
Corvane::Core::Meta* FindMeta(const GameInstall& game) {
  static Engine::Ref<Corvane::Core::Meta> found;
  if (found.Get() == nullptr) found = game.Meta();
  return found.Get();
}

LevelState ReadLevel(const GameInstall& game) {
  LevelState state;
  Corvane::Core::Meta* meta = FindMeta(game);
  Corvane::Core::Game* run = meta != nullptr ? meta->Game() : nullptr;
  if (run == nullptr || !run->IsLaunched() || meta->IsFinishing()) return state;
  state.inLevel = true;
  state.number = run->LevelNumber();
  state.offerOpen = run->IsSkillOfferOpen();
  if (const auto* manager = run->ChunksManager()) {
    for (const auto* flow : manager->Flows()) {
      state.chunks.push_back(flow);
      for (const auto& chunk : flow->Chunks()) state.chunks.push_back(chunk.Get());
    }
  }
  return state;
}

struct Options {
  std::optional<int> level;
  uint64_t seed = 7;
  int maxFrames = 200000;
  int stacks = 0;
  int stackDepth = 6;
  std::string stackLog;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--level" && hasValue) {
      options.level = std::atoi(argv[++i]);
    } else if (arg == "--seed" && hasValue) {
      options.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--max-frames" && hasValue) {
      options.maxFrames = std::atoi(argv[++i]);
    } else if (arg == "--stacks" && hasValue) {
      options.stacks = std::atoi(argv[++i]);
    } else if (arg == "--stack-log" && hasValue) {
      options.stackLog = argv[++i];
    } else if (arg == "--stack-depth" && hasValue) {
      options.stackDepth = std::clamp(std::atoi(argv[++i]), 1, MAX_STACK_DEPTH);
    } else {
      std::fprintf(stderr,
                   "usage: bench_level [--level N] [--seed S] [--max-frames F] [--stacks K] [--stack-depth D] "
                   "[--stack-log FILE]\n");
      return std::nullopt;
    }
  }
  if (options.level && *options.level < 1) {
    std::fprintf(stderr, "bench_level: --level counts from 1\n");
    return std::nullopt;
  }
  return options;
}

// A steady frame's allocations by call stack, for --stack-log.
struct FrameStacks {
  int level;
  size_t index;
  uint64_t allocations;
  std::vector<std::pair<uint64_t, uint64_t>> stacks;  // hash, count
};
std::vector<FrameStacks> g_frameLog;

bool RecordsStacks(const Options& options) { return options.stacks > 0 || !options.stackLog.empty(); }

// Runs the bot and records every level frame.
std::vector<LevelRecord> Play(const Options& options, bool& finished) {
  std::optional<Player> stored;
  if (options.level && *options.level > 1) {
    Player player;
    player.CompletedLevels = *options.level - 1;
    player.SessionCount = 2;
    player.IsTutorialComplete = true;
    player.WeaponsNameList = {"Falcon", "Raven"};
    player.SetWeaponNameLeftHand("Falcon");
    player.SetWeaponNameRightHand("Raven");
    stored = player;
  }
  GameInstall game(options.seed, stored);
  game.world->AddSystem<BotFence>(Counting::Bot);
  AutoplayBot& bot = AutoplayBot::Install(*game.world, options.level ? 1 : 0);
  game.world->AddSystem<BotFence>(Counting::Game);
  // As the game itself has them headless: the world's sound (mixed to nowhere) and debug lines.
  game.world->AddSystem<Engine::SoundSystem>(*game.world);
  game.world->AddSystem<Engine::DebugLineCollector>(*game.world);
  game.LoadScene();

  std::vector<LevelRecord> levels;
  LevelState before = ReadLevel(game);
  int follow = 0;
  for (int frame = 0; frame < options.maxFrames && !bot.IsFinished(); ++frame) {
    const uint64_t gameAllocs = g_gameAllocations.load();
    const uint64_t botAllocs = g_botAllocations.load();
    g_counting.store(Counting::Game);
    const Clock::time_point t0 = Clock::now();
    game.world->Step(AutoplayBot::FRAME_SECONDS);
    const Clock::time_point t1 = Clock::now();
    g_counting.store(Counting::Off);
    const FrameRecord measured{FrameKind::Steady, g_gameAllocations.load() - gameAllocs,
                               std::chrono::duration<double, std::milli>(t1 - t0).count()};
    const uint64_t botFrame = g_botAllocations.load() - botAllocs;

    LevelState after = ReadLevel(game);
    std::optional<FrameKind> kind;
    if (!before.inLevel && after.inLevel) {
      levels.push_back({after.number, false, {}, 0});
      kind = FrameKind::Start;
      follow = FOLLOW_FRAMES;
    } else if (before.inLevel && !after.inLevel) {
      kind = FrameKind::End;
      levels.back().won = bot.Outcomes().empty() ? false : bot.Outcomes().back().won;
    } else if (after.inLevel) {
      if (after.chunks != before.chunks) {
        kind = FrameKind::Chunk;
        follow = FOLLOW_FRAMES;
      } else if (after.offerOpen != before.offerOpen) {
        kind = FrameKind::Offer;
        follow = FOLLOW_FRAMES;
      } else if (follow > 0) {
        kind = levels.back().frames.back().kind;
        --follow;
      } else {
        kind = FrameKind::Steady;
      }
    }
    if (g_recordStacks.load()) {
      if (kind == FrameKind::Steady && !options.stackLog.empty() && measured.allocations > 0) {
        FrameStacks logged{levels.back().number, levels.back().frames.size(), measured.allocations, {}};
        for (size_t i = 0; i < g_frameStacks.usedCount; ++i) {
          const StackSlot& slot = g_frameStacks.slots[g_frameStacks.used[i]];
          logged.stacks.emplace_back(slot.hash, slot.count);
        }
        g_frameLog.push_back(std::move(logged));
      }
      g_frameStacks.MoveInto(kind == FrameKind::Steady ? &g_runStacks : nullptr);
    }
    if (kind) {
      FrameRecord record = measured;
      record.kind = *kind;
      levels.back().frames.push_back(record);
      levels.back().botAllocations += botFrame;
    }
    // Stacks are recorded in every level frame and kept for the steady ones.
    g_recordStacks.store(RecordsStacks(options) && after.inLevel);
    before = std::move(after);
  }
  g_recordStacks.store(false);
  finished = bot.IsFinished();
  return levels;
}

void PrintLevels(const std::vector<LevelRecord>& levels) {
  std::printf("%-5s %-4s %6s %6s %6s  %-14s %6s %6s  %-20s %-16s %9s\n", "level", "won", "frames", "steady",
              "zero%", "worst_allocs", "mean", "median", "worst_ms (kind@frame)", "worst_steady_ms", "bot/frame");
  for (const LevelRecord& level : levels) {
    size_t steady = 0, zero = 0, worstAllocFrame = 0, worstFrame = 0, worstSteadyFrame = 0;
    uint64_t worstAllocs = 0, total = 0;
    double worstMs = -1.0, worstSteadyMs = -1.0;
    std::vector<uint64_t> steadyAllocs;
    for (size_t i = 0; i < level.frames.size(); ++i) {
      const FrameRecord& f = level.frames[i];
      total += f.allocations;
      if (f.ms > worstMs) {
        worstMs = f.ms;
        worstFrame = i;
      }
      if (f.kind != FrameKind::Steady) continue;
      ++steady;
      steadyAllocs.push_back(f.allocations);
      if (f.allocations == 0) ++zero;
      if (f.allocations > worstAllocs) {
        worstAllocs = f.allocations;
        worstAllocFrame = i;
      }
      if (f.ms > worstSteadyMs) {
        worstSteadyMs = f.ms;
        worstSteadyFrame = i;
      }
    }
    uint64_t median = 0;
    if (!steadyAllocs.empty()) {
      std::nth_element(steadyAllocs.begin(), steadyAllocs.begin() + static_cast<long>(steadyAllocs.size() / 2),
                       steadyAllocs.end());
      median = steadyAllocs[steadyAllocs.size() / 2];
    }
    const double frames = static_cast<double>(std::max<size_t>(level.frames.size(), 1));
    char worstAllocText[32], worstText[48], worstSteadyText[32];
    std::snprintf(worstAllocText, sizeof worstAllocText, "%llu (@%zu)", static_cast<unsigned long long>(worstAllocs),
                  worstAllocFrame);
    std::snprintf(worstText, sizeof worstText, "%.2f (%s@%zu)", worstMs,
                  level.frames.empty() ? "-" : KIND_NAMES[static_cast<int>(level.frames[worstFrame].kind)], worstFrame);
    std::snprintf(worstSteadyText, sizeof worstSteadyText, "%.2f (@%zu)", std::max(worstSteadyMs, 0.0),
                  worstSteadyFrame);
    std::printf("%-5d %-4s %6zu %6zu %5.1f%%  %-14s %6.1f %6llu  %-20s %-16s %9.1f\n", level.number,
                level.won ? "yes" : "no", level.frames.size(), steady,
                steady > 0 ? 100.0 * static_cast<double>(zero) / static_cast<double>(steady) : 0.0, worstAllocText,
                static_cast<double>(total) / frames, static_cast<unsigned long long>(median), worstText, worstSteadyText,
                static_cast<double>(level.botAllocations) / frames);
  }
  std::printf("\n%-5s %-6s %6s %10s %11s %7s\n", "level", "kind", "frames", "max_allocs", "mean_allocs", "max_ms");
  for (const LevelRecord& level : levels) {
    for (int k = 0; k < KIND_COUNT; ++k) {
      if (static_cast<FrameKind>(k) == FrameKind::Steady) continue;
      size_t count = 0;
      uint64_t maxAllocs = 0, total = 0;
      double maxMs = 0.0;
      for (const FrameRecord& f : level.frames) {
        if (static_cast<int>(f.kind) != k) continue;
        ++count;
        total += f.allocations;
        maxAllocs = std::max(maxAllocs, f.allocations);
        maxMs = std::max(maxMs, f.ms);
      }
      if (count == 0) continue;
      std::printf("%-5d %-6s %6zu %10llu %11.1f %7.2f\n", level.number, KIND_NAMES[k], count,
                  static_cast<unsigned long long>(maxAllocs), static_cast<double>(total) / static_cast<double>(count),
                  maxMs);
    }
  }
}

// "function at file:line" for each address, through addr2line on the module that holds it.
std::map<void*, std::string> Symbolise(const std::vector<void*>& addresses) {
  std::map<std::string, std::vector<std::pair<void*, uintptr_t>>> byModule;
  for (void* address : addresses) {
    Dl_info info{};
    // A return address points past its call: look up the call itself.
    void* call = static_cast<char*>(address) - 1;
    if (dladdr(call, &info) == 0 || info.dli_fname == nullptr) continue;
    const uintptr_t offset = reinterpret_cast<uintptr_t>(call) - reinterpret_cast<uintptr_t>(info.dli_fbase);
    std::string module = info.dli_fname;
    if (module.empty() || module.find('/') == std::string::npos) module = "/proc/self/exe";
    byModule[module].emplace_back(address, offset);
  }
  std::map<void*, std::string> names;
  for (const auto& [module, list] : byModule) {
    std::string command = "addr2line -f -C -e '" + module + "'";
    for (const auto& [address, offset] : list) {
      char hex[32];
      std::snprintf(hex, sizeof hex, " 0x%zx", static_cast<size_t>(offset));
      command += hex;
    }
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) continue;
    char function[4096], place[4096];
    for (const auto& [address, offset] : list) {
      if (std::fgets(function, sizeof function, pipe) == nullptr || std::fgets(place, sizeof place, pipe) == nullptr)
        break;
      function[std::strcspn(function, "\n")] = '\0';
      place[std::strcspn(place, "\n")] = '\0';
      std::string where = place;
      if (const size_t cut = where.find("/work/"); cut != std::string::npos) {
        // Paths from the source tree read shorter from its top.
        const size_t top = where.find('/', where.find("/wt/") != std::string::npos ? where.find("/wt/") + 4 : cut + 6);
        if (top != std::string::npos) where = where.substr(top + 1);
      }
      names[address] = std::string(function) + "  " + where;
    }
    pclose(pipe);
  }
  return names;
}

// The frames worth naming: the allocator's own and the standard library's inner ones are left out
// up to the first frame of the game's code.
bool IsAllocatorFrame(const std::string& name) {
  return name.rfind("operator new", 0) == 0 || name.rfind("CountingNew::", 0) == 0 ||
         name.find("CountAllocation") != std::string::npos;
}

// Prints the call sites that allocated most in steady frames: a site is the first `depth` frames
// of the game's code above the allocator (one line for the standard library's part on top).
void PrintStacks(int top, int depth, size_t steadyFrames) {
  uint64_t total = 0;
  std::vector<void*> addresses;
  for (size_t i = 0; i < g_runStacks.usedCount; ++i) {
    const StackSlot& slot = g_runStacks.slots[g_runStacks.used[i]];
    total += slot.count;
    for (int f = 0; f < slot.depth; ++f) addresses.push_back(slot.frames[f]);
  }
  std::sort(addresses.begin(), addresses.end());
  addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
  const std::map<void*, std::string> names = Symbolise(addresses);

  std::map<std::string, uint64_t> sites;
  for (size_t i = 0; i < g_runStacks.usedCount; ++i) {
    const StackSlot& slot = g_runStacks.slots[g_runStacks.used[i]];
    std::string site;
    int shown = 0;
    bool inGame = false;
    for (int f = 0; f < slot.depth && shown < depth; ++f) {
      const auto found = names.find(slot.frames[f]);
      const std::string name = found != names.end() ? found->second : "?";
      if (IsAllocatorFrame(name)) continue;
      const bool library = name.rfind("std::", 0) == 0 || name.rfind("__gnu_cxx::", 0) == 0 ||
                           name.rfind("nlohmann::", 0) == 0 || name.rfind("void std::", 0) == 0;
      if (!inGame && library && f + 1 < slot.depth) {
        const auto next = names.find(slot.frames[f + 1]);
        const std::string nextName = next != names.end() ? next->second : "?";
        if (nextName.rfind("std::", 0) == 0 || nextName.rfind("__gnu_cxx::", 0) == 0 ||
            nextName.rfind("nlohmann::", 0) == 0 || nextName.rfind("void std::", 0) == 0)
          continue;
      }
      inGame = inGame || !library;
      // Long template names say little more after their first part.
      site += "    " + (name.size() > 200 ? name.substr(0, 200) + "..." : name) + "\n";
      ++shown;
    }
    sites[site] += slot.count;
  }
  std::vector<std::pair<std::string, uint64_t>> sorted(sites.begin(), sites.end());
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  if (static_cast<int>(sorted.size()) > top) sorted.resize(static_cast<size_t>(top));
  std::printf("\nallocations in steady frames by call site: %llu in %zu steady frames%s\n",
              static_cast<unsigned long long>(total), steadyFrames,
              g_runStacks.lost > 0 ? " (some stacks not kept: table full)" : "");
  for (const auto& [site, count] : sorted) {
    std::printf("\n%llu allocations (%.2f per steady frame)\n%s", static_cast<unsigned long long>(count),
                steadyFrames > 0 ? static_cast<double>(count) / static_cast<double>(steadyFrames) : 0.0,
                site.c_str());
  }
}

bool WriteStackLog(const std::string& path) {
  FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) return false;
  for (const FrameStacks& frame : g_frameLog) {
    std::fprintf(out, "frame %d %zu %llu", frame.level, frame.index, static_cast<unsigned long long>(frame.allocations));
    for (const auto& [hash, count] : frame.stacks)
      std::fprintf(out, " %llx:%llu", static_cast<unsigned long long>(hash), static_cast<unsigned long long>(count));
    std::fprintf(out, "\n");
  }
  std::vector<void*> addresses;
  for (size_t i = 0; i < g_runStacks.usedCount; ++i) {
    const StackSlot& slot = g_runStacks.slots[g_runStacks.used[i]];
    for (int f = 0; f < slot.depth; ++f) addresses.push_back(slot.frames[f]);
  }
  std::sort(addresses.begin(), addresses.end());
  addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
  const std::map<void*, std::string> names = Symbolise(addresses);
  for (size_t i = 0; i < g_runStacks.usedCount; ++i) {
    const StackSlot& slot = g_runStacks.slots[g_runStacks.used[i]];
    std::fprintf(out, "stack %llx", static_cast<unsigned long long>(slot.hash));
    for (int f = 0; f < slot.depth; ++f) {
      const auto found = names.find(slot.frames[f]);
      std::string name = found != names.end() ? found->second.substr(0, found->second.find("  ")) : "?";
      if (IsAllocatorFrame(name)) continue;
      std::fprintf(out, "%s%s", f == 0 ? " " : " | ", name.c_str());
    }
    std::fprintf(out, "\n");
  }
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) return 2;
  if (RecordsStacks(*options)) {
    if (!g_runStacks.Init(STACK_SLOTS) || !g_frameStacks.Init(FRAME_SLOTS)) return 1;
    void* warm[4];
    backtrace(warm, 4);  // its first call loads what it needs; not inside the allocator
  }
  QuietLog quiet;
  Engine::Log::AddSink(&quiet);
  Engine::Screen::Reset();
  Engine::Assets::SetRootDirectory(CORVANE_DEFAULT_ASSETS_DIR);
  Engine::PhysicsLayers::LoadDefault();

  bool finished = false;
  const std::vector<LevelRecord> levels = Play(*options, finished);
  Engine::Log::RemoveSink(&quiet);
  Engine::PhysicsLayers::Reset();

  std::printf("bench_level: seed %llu, %s, frames of %.4f s\n\n", static_cast<unsigned long long>(options->seed),
              options->level ? ("level " + std::to_string(*options->level)).c_str() : "every level",
              static_cast<double>(AutoplayBot::FRAME_SECONDS));
  PrintLevels(levels);
  if (options->stacks > 0) {
    size_t steady = 0;
    for (const LevelRecord& level : levels)
      for (const FrameRecord& f : level.frames) steady += f.kind == FrameKind::Steady ? 1 : 0;
    PrintStacks(options->stacks, options->stackDepth, steady);
  }
  if (!options->stackLog.empty() && !WriteStackLog(options->stackLog)) {
    std::fprintf(stderr, "bench_level: cannot write %s\n", options->stackLog.c_str());
    return 1;
  }
  if (!finished) {
    std::printf("\nbench_level: the bot did not finish within %d frames\n", options->maxFrames);
    return 1;
  }
  return 0;
}
