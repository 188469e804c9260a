/*
 * Loads and saves the player record as one JSON string in the global preferences store. A load
 * that parses without fallbacks returns the record and leaves the store alone. Otherwise the raw
 * text first moves to a spare key; then either the repaired record is written back under the main
 * key, or the caller gets none. Saving overwrites the main key without reading it.
 */
#include "game/utils/Prefs.h"

#include <ctime>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"

namespace Corvane::Utils {

namespace {

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
  return buf;
}

// Keeps the damaged document for a later rescue under a key of its own; two damaged records
// within one second get different keys.
std::string KeepAside(Engine::PrefsStore& store, const std::string& document) {
  std::string base(Prefs::PlayerDataKey);
  base.append(".damaged-").append(UtcStamp());
  std::string key = base;
  // Takes the first free name: if the base key exists, n = 2 tries base-2, then base-3, so an
  // earlier copy is not overwritten.
  for (int n = 2; store.HasKey(key); ++n) key = base + "-" + std::to_string(n);
  store.SetString(key, document);
  // With the main key gone, the next load after an unreadable record finds an empty string and
  // returns none, instead of setting the same text aside again.
  store.DeleteKey(Prefs::PlayerDataKey);
  return key;
}

}  // namespace

std::optional<Model::Player> Prefs::LoadPlayer() {
  Engine::PrefsStore& store = Engine::PrefsStore::Global();
  std::string document = store.GetString(PlayerDataKey, "");
  if (document.empty()) return std::nullopt;
  std::string problem;
  std::vector<std::string> fallbacks;
  std::optional<Model::Player> player = Model::Player::FromJson(document, &problem, &fallbacks);
  if (player && fallbacks.empty()) return player;
  std::string aside = KeepAside(store, document);
  if (player) {
    // Only some members are damaged: the rest of the record stays the player's.
    std::string what;
    for (const std::string& line : fallbacks) what += (what.empty() ? "" : "; ") + line;
    // KeepAside has just deleted the main key, so without this write the next load would find no
    // record.
    store.SetString(PlayerDataKey, player->ToJson());
    Engine::Log::Warning(Engine::Format(
        "The player record under \"{0}\" has values out of range ({1}); they fell back to their defaults and the "
        "rest of the record is kept. The record as it was is kept as \"{2}\".",
        PlayerDataKey, what, aside));
    return player;
  }
  Engine::Log::Error(Engine::Format(
      "The player record under \"{0}\" is damaged ({1}); it was kept as \"{2}\" and the game goes on with a new "
      "record.",
      PlayerDataKey, problem, aside));
  return std::nullopt;
}

void Prefs::SavePlayer(const Model::Player& player) {
  Engine::PrefsStore::Global().SetString(PlayerDataKey, player.ToJson());
}

}  // namespace Corvane::Utils
