/*
 * Keeps one table that ties each target name to its entry function, to be walked whole or searched
 * by name.
 */
#include "fuzz/entries/FuzzEntries.h"

namespace Corvane::Fuzzing {

const std::vector<FuzzEntry>& Entries() {
  static const std::vector<FuzzEntry> entries = {
      {"prefs_store", &ReadPrefsStore},   {"player_record", &ReadPlayerRecord}, {"event_queue", &ReadEventQueue},
      {"template", &LoadTemplate},        {"config_record", &LoadConfigRecord}, {"chunk", &LoadChunk},
  };
  return entries;
}

const FuzzEntry* FindEntry(std::string_view name) {
  // Compares text, not pointers; the static table keeps the returned address valid.
  for (const FuzzEntry& entry : Entries())
    if (name == entry.name) return &entry;
  return nullptr;
}

}  // namespace Corvane::Fuzzing
