#pragma once
// PreparedChunks: the chunk assets a level's streams can ask for, loaded ahead of need. Loading a
// chunk reads its file, parses it and check-builds its template (its nodes, fields and the
// assets they name, linked into the template), so what is left for the frame in which the chunk
// enters is the instantiation. The level run prepares the chunks of the level to come while the
// menu or the final screen is up, one chunk a frame, and the stream goes on preparing what is
// left during the level; a chunk asked for before it was prepared loads there and then.
//
//   auto prepared = std::make_shared<PreparedChunks>(configs);
//   while (prepared->PrepareNext()) {}         // or one call a frame
//   const PreparedChunks::Entry& entry = prepared->Get("Level1_Chapter1");
//
// Each id loads at most once: an asset that fails keeps its error, so a broken chunk is not read
// again until ForgetFailures. Nothing here throws for a chunk's content.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/chunks/ChunkAssetData.h"
#include "game/chunks/ChunksConfig.h"

namespace Corvane::ChunksSystem {

class PreparedChunks {
 public:
  // One chunk id: its asset, or why it could not be loaded.
  struct Entry {
    std::shared_ptr<const ChunkAssetData> asset;
    std::string error;  // empty when the asset loaded
  };

  // The ids of the configurations, in the order the streams will want them: each stream's
  // ordered chunks by stage, then the chunks it generates by range. Ids that cannot name a file
  // of the chunk folder are left out (the stream reports them as configuration faults).
  explicit PreparedChunks(std::vector<std::shared_ptr<const ChunksConfig>> configs);
  // Lets go of the assets and releases from the asset cache whatever nothing else holds.
  ~PreparedChunks();
  PreparedChunks(const PreparedChunks&) = delete;
  PreparedChunks& operator=(const PreparedChunks&) = delete;

  // Whether this is the preparation of exactly these configurations (the same objects).
  bool IsFor(const std::vector<std::shared_ptr<const ChunksConfig>>& configs) const;

  // Loads the next id not loaded yet; false when there was none left.
  bool PrepareNext();
  // Whether every id of the configurations has been loaded (or has failed).
  bool IsComplete() const { return next_ >= ids_.size(); }
  // The ids, in preparation order.
  const std::vector<std::string>& Ids() const { return ids_; }

  // The loaded entry for `id`, or nullptr when it was not loaded yet.
  const Entry* Find(const std::string& id) const;
  // The entry for `id`, loading it now when it was not loaded yet.
  const Entry& Get(const std::string& id);
  // Drops the entries that failed, so that those chunks load once more when they are next
  // asked for or prepared (a level taking over a preparation tries its broken chunks again).
  void ForgetFailures();

 private:
  const Entry& Load(const std::string& id);

  std::vector<std::shared_ptr<const ChunksConfig>> configs_;
  std::vector<std::string> ids_;
  size_t next_ = 0;  // the first id of ids_ that may still need loading
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace Corvane::ChunksSystem
