#pragma once
// The fuzz entry points: each one hands an input, as raw bytes, to one of the game's readers of
// outside data, the way the game itself reads it, and checks what the game relies on afterwards.
//
//   prefs_store    the preferences file (prefs.json) as the store opens it at start-up, then the
//                  player record under "PlayerData", a save and a second opening
//   player_record  the player record ("PlayerData") read back and written again, then the game
//                  started with it: start-up, the level the menu offers, a win, the final screen
//   event_queue    an earlier run's analytics queue file, opened, added to, delivered, reopened
//   template       a template file loaded through the asset cache, instantiated, one frame run
//   config_record  a config record file (any record type the content names in "$type") loaded
//                  through the asset cache
//   chunk          a chunk asset loaded as "Chunks/<id>", its chunk instantiated under a chunk
//                  root as the stream does, one frame run
//
// The libFuzzer programs (fuzz/, built with CORVANE_FUZZ=ON) call these; so does the regression
// test of the normal build (tests/fuzz), which replays every kept input. An entry returns
// normally when the game coped with the input (a content error is coping: it names the file);
// anything else is a fault: an exception escapes (FuzzFault when a check fails), or the
// sanitizers stop the program.
//
// Every file an entry writes or reads lies in a scratch folder of its own (FuzzWorkspace); the
// real data folder and the shipped assets are never touched, and nothing reaches the network.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::Fuzzing {

// A check of an entry failed: the game did not cope with the input.
class FuzzFault : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

struct FuzzEntry {
  const char* name;  // the target's name: fuzz/corpus/<name>, fuzz/regressions/<name>, fuzz_<name>
  void (*run)(std::string_view input);
};

// Every entry, in a fixed order.
const std::vector<FuzzEntry>& Entries();
// The entry of that name; nullptr for none.
const FuzzEntry* FindEntry(std::string_view name);

void ReadPrefsStore(std::string_view input);
void ReadPlayerRecord(std::string_view input);
void ReadEventQueue(std::string_view input);
void LoadTemplate(std::string_view input);
void LoadConfigRecord(std::string_view input);
void LoadChunk(std::string_view input);

}  // namespace Corvane::Fuzzing
