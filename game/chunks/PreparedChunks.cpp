/*
 * Builds one duplicate-free list of chunk ids and fills a map of load results, either in list
 * order or on request. Both routes end in Load, which turns an exception into a stored error, so
 * an entry means the id was tried, not that it loaded.
 */
#include "game/chunks/PreparedChunks.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <set>
#include <utility>

#include "engine/assets/Assets.h"

namespace Corvane::ChunksSystem {

PreparedChunks::PreparedChunks(std::vector<std::shared_ptr<const ChunksConfig>> configs) : configs_(std::move(configs)) {
  std::set<std::string, std::less<>> seen;
  auto add = [&](const std::optional<std::string>& id) {
    if (id && ChunksConfig::IsChunkFileName(*id) && seen.insert(*id).second) ids_.push_back(*id);
  };
  for (const auto& config : configs_) {
    if (!config) continue;
    std::vector<const ChunkOrderInfo*> order;
    for (const ChunkOrderInfo& entry : config->Order()) order.push_back(&entry);
    // The sort is stable, so entries sharing a stage keep their configured order: A at 5, B at 2
    // and C at 2 are listed as B, C, A.
    std::stable_sort(order.begin(), order.end(),
                     [](const ChunkOrderInfo* a, const ChunkOrderInfo* b) { return a->Order() < b->Order(); });
    for (const ChunkOrderInfo* entry : order) add(entry->ID());
    for (const ChunkInfo& info : config->Chunks()) add(info.ID());
  }
}

PreparedChunks::~PreparedChunks() {
  // Members outlive the destructor's body, so without this clear the map's own handles would still
  // hold the assets during the unload.
  entries_.clear();
  Engine::Assets::UnloadUnused();
}

bool PreparedChunks::IsFor(const std::vector<std::shared_ptr<const ChunksConfig>>& configs) const {
  return configs == configs_;
}

bool PreparedChunks::PrepareNext() {
  // With ids a, b, c and b already fetched through Get, the first call loads a, the second skips b
  // and loads c, and the third returns false. A failed load also returns true.
  while (next_ < ids_.size()) {
    const std::string& id = ids_[next_++];
    if (entries_.find(id) != entries_.end()) continue;  // asked for, and loaded, out of turn
    Load(id);
    return true;
  }
  return false;
}

const PreparedChunks::Entry* PreparedChunks::Find(const std::string& id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : &it->second;
}

const PreparedChunks::Entry& PreparedChunks::Get(const std::string& id) {
  if (const Entry* entry = Find(id)) return *entry;
  return Load(id);
}

void PreparedChunks::ForgetFailures() {
  std::erase_if(entries_, [](const auto& entry) { return !entry.second.error.empty(); });
  next_ = 0;  // PrepareNext passes over what is still loaded
}

const PreparedChunks::Entry& PreparedChunks::Load(const std::string& id) {
  Entry entry;
  try {
    entry.asset = Engine::Assets::Load<ChunkAssetData>(ChunksConfig::CHUNKS_FOLDER + id);
    if (!entry.asset->Chunk()) entry.error = "the asset has no chunk template";
  } catch (const std::exception& e) {
    entry.error = e.what();
  }
  // An asset without a template did load, so its handle is dropped here to leave the entry with an
  // error alone.
  if (!entry.error.empty()) entry.asset.reset();
  return entries_.insert_or_assign(id, std::move(entry)).first->second;
}

}  // namespace Corvane::ChunksSystem
