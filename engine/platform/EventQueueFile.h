#pragma once
// EventQueueFile: the durable queue behind the analytics clients. Records (JSON objects) wait
// here until an uploader has delivered them, and no record the queue has taken may be lost to a
// crash, a full disk or a dead network:
//   - the queue is a JSON-lines file in the data folder, one compact record per line;
//   - Push appends the new line (write, then fdatasync) before it returns, so a record that was
//     on the disk survives a killed app or a power cut;
//   - a write that fails keeps the record in memory, logs one error for the whole run of
//     failures, and every later Push or Flush tries again; the file is then rewritten atomically,
//     so a half-written line can never hide the records after it;
//   - a damaged line in an earlier run's file (not a whole JSON object, or nested deeper than
//     MAX_STORED_JSON_DEPTH) is skipped with a warning naming its line, not the whole queue, and
//     the file is rewritten without it;
//   - the file is written only as a regular file of its own: a symbolic link or anything else in
//     its place is replaced by the next rewrite, never followed; temporary files a killed rewrite
//     left behind are removed when the queue opens;
//   - Acknowledge and Remove drop delivered records with one atomic rewrite, so a record the
//     service took is off the disk before anything else is sent;
//   - every record carries a string "insert_id", its identity here and at the service: Push gives
//     one to a record without it, and a record read from an older file without one gets one at
//     once, written back, so a record sent twice always goes with the same id;
//   - past its size cap the queue drops its oldest records and counts them for the uploader.
// Nothing here throws for an I/O failure: the game must never stop for analytics.
// Main thread only, like the rest of the engine.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

class EventQueueFile {
 public:
  // A queue that nobody uploads keeps growing; past this many records the oldest go first.
  static constexpr size_t DEFAULT_MAX_RECORDS = 10000;
  // An earlier run's file larger than this is not read (it is moved aside like one that cannot be
  // read): a full queue of the clients' records is a few megabytes.
  static constexpr size_t MAX_FILE_BYTES = 64u << 20;

  // The queue kept in `fileName` of the folder given to Open. Until then records stay in memory.
  explicit EventQueueFile(std::string fileName, size_t maxRecords = DEFAULT_MAX_RECORDS);

  // Binds the queue to `folder` (which must exist) and reads what earlier runs left there; those
  // records come before the ones pushed while the queue was unbound. `completeUnbound` is called
  // on each of the latter before it is written (a client fills in what it did not know then).
  // A second Open is an InvalidOperationError.
  void Open(const std::filesystem::path& folder,
            const std::function<void(nlohmann::ordered_json&)>& completeUnbound = {});
  bool IsOpen() const { return !path_.empty(); }
  // The clients' way in: opens the queue in `folder` when given, else in the data folder once it
  // is chosen (until then it warns once, naming `what`, and answers false). On opening, reads the
  // device id into `deviceId` and fills it into the records queued without one.
  bool OpenWhenReady(const std::optional<std::filesystem::path>& folder, std::string& deviceId,
                     std::string_view what);
  // Empty until Open.
  const std::filesystem::path& FilePath() const { return path_; }

  // Queues `record` (an ArgumentError unless it is a JSON object) and writes everything not yet
  // on the disk. Returns whether the whole queue is now on the disk; false while unbound.
  bool Push(nlohmann::ordered_json record);
  // Writes what an earlier Push could not. Returns whether the whole queue is on the disk.
  bool Flush();

  // The waiting records, oldest first.
  const std::vector<nlohmann::ordered_json>& Records() const { return records_; }
  size_t Count() const { return records_.size(); }
  // Records held only in memory: pushed while unbound, or whose write failed.
  size_t UnwrittenCount() const { return records_.size() - written_; }

  // Drops the `count` oldest records (they were delivered) and rewrites the file.
  // ArgumentOutOfRangeError when fewer are waiting.
  void Acknowledge(size_t count);
  // Drops the records whose insert_id is one of `insertIds` (delivered, or refused for good) with
  // one rewrite. Answers how many were dropped; ids no longer waiting are ignored. `durable` (when
  // given) tells whether the file is now without them too.
  size_t Remove(const std::vector<std::string>& insertIds, bool* durable = nullptr);
  // Drops every record, on the disk too.
  void Clear();

  // Records dropped by the size cap since the last call: the uploader reports them once.
  size_t TakeDroppedCount();

  // The member every record carries.
  static constexpr const char* INSERT_ID = "insert_id";

  // Helpers for the records the clients build: the wall-clock time in milliseconds since the
  // Unix epoch, and a new random id (a UUID) that lets the service drop a record sent twice.
  static int64_t NowMilliseconds();
  static std::string NewRecordId();

 private:
  void Load();
  bool Persist();
  bool AppendUnwritten();
  bool Rewrite();
  void TrimToLimit();
  void ReportFailure(const std::string& problem);
  // Gives `record` an insert_id when it has none; answers whether it did.
  static bool EnsureInsertId(nlohmann::ordered_json& record);

  std::string fileName_;
  size_t maxRecords_;
  bool warnedUnbound_ = false;
  std::filesystem::path path_;
  std::vector<nlohmann::ordered_json> records_;
  // records_[0, written_) are in the file, in order, when fileMatches_.
  size_t written_ = 0;
  // False when the file may hold more or other lines than records_[0, written_) (a failed or
  // torn write, an acknowledgement not yet written, damaged lines): the next write rewrites it.
  bool fileMatches_ = true;
  // The earlier file could not be read nor moved aside: writing would destroy its records.
  bool blocked_ = false;
  bool failing_ = false;
  size_t dropped_ = 0;
};

}  // namespace Engine
