#include "engine/platform/EventQueueFile.h"
#include "engine/platform/DataDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/JsonDepth.h"

namespace Engine {

namespace {

// Never throws: a string that is not UTF-8 is written with replacement characters rather than
// costing the record.
std::string Line(const nlohmann::ordered_json& record) {
  return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
}

bool IsBlank(std::string_view s) { return s.find_first_not_of(" \t\r") == std::string_view::npos; }

}  // namespace

EventQueueFile::EventQueueFile(std::string fileName, size_t maxRecords)
    : fileName_(std::move(fileName)), maxRecords_(maxRecords == 0 ? 1 : maxRecords) {}

void EventQueueFile::Open(const std::filesystem::path& folder,
                          const std::function<void(nlohmann::ordered_json&)>& completeUnbound) {
  if (IsOpen()) throw InvalidOperationError(Format("The queue '{0}' is already open", path_.string()));
  std::vector<nlohmann::ordered_json> unbound = std::move(records_);
  records_.clear();
  written_ = 0;
  path_ = folder / fileName_;
  Load();
  // Records of an older file without an id get theirs now and keep it: written back below.
  for (auto& record : records_)
    if (EnsureInsertId(record)) fileMatches_ = false;
  for (auto& record : unbound) {
    if (completeUnbound) completeUnbound(record);
    records_.push_back(std::move(record));
  }
  TrimToLimit();
  if (!fileMatches_ || UnwrittenCount() > 0) Persist();
}

void EventQueueFile::Load() {
  AtomicFile::RemoveStaleTemporaries(path_);
  std::optional<std::string> text;
  try {
    text = AtomicFile::Read(path_, MAX_FILE_BYTES);
  } catch (const Error& e) {
    // Unreadable: keep the file for a rescue and start a new queue beside it.
    try {
      std::filesystem::path aside = AtomicFile::MoveAside(path_);
      Log::Warning(Format("The analytics queue '{0}' cannot be read ({1}); it was kept as '{2}' and a new queue is "
                          "started.",
                          path_.string(), e.what(), aside.string()));
    } catch (const Error& moveError) {
      blocked_ = true;
      Log::Error(Format("The analytics queue '{0}' cannot be read ({1}) nor moved aside ({2}); new events are kept "
                        "in memory only.",
                        path_.string(), e.what(), moveError.what()));
    }
    return;
  }
  if (!text) return;

  std::string_view rest = *text;
  for (int lineNumber = 1; !rest.empty(); ++lineNumber) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // A last line without its newline is a write that a crash cut short; it is kept if it is
    // whole, and the rewrite below puts the newline back.
    if (end == std::string_view::npos) fileMatches_ = false;
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (IsBlank(line)) {
      fileMatches_ = false;
      continue;
    }
    // A record nested past the limit is damage too: writing it back would overflow the stack.
    if (JsonNestsDeeperThan(line)) {
      fileMatches_ = false;
      Log::Warning(Format("Skipped line {0} of the analytics queue '{1}': it nests deeper than {2} levels.",
                          lineNumber, path_.string(), MAX_STORED_JSON_DEPTH));
      continue;
    }
    auto record = nlohmann::ordered_json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (record.is_discarded() || !record.is_object()) {
      fileMatches_ = false;
      Log::Warning(Format("Skipped line {0} of the analytics queue '{1}': it is not a whole JSON record.", lineNumber,
                          path_.string()));
      continue;
    }
    records_.push_back(std::move(record));
  }
  written_ = records_.size();
}

bool EventQueueFile::Push(nlohmann::ordered_json record) {
  if (!record.is_object()) throw ArgumentError("An analytics record must be a JSON object");
  EnsureInsertId(record);
  records_.push_back(std::move(record));
  TrimToLimit();
  return IsOpen() && Persist();
}

bool EventQueueFile::Flush() { return IsOpen() && Persist(); }

void EventQueueFile::Acknowledge(size_t count) {
  if (count > records_.size())
    throw ArgumentOutOfRangeError(
        "count", Format("Cannot acknowledge {0} records: {1} are waiting.", count, records_.size()));
  if (count == 0) return;
  records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(count));
  written_ = count <= written_ ? written_ - count : 0;
  fileMatches_ = false;
  if (IsOpen()) Persist();
}

size_t EventQueueFile::Remove(const std::vector<std::string>& insertIds, bool* durable) {
  std::unordered_set<std::string> ids(insertIds.begin(), insertIds.end());
  size_t removed = 0;
  size_t keptWritten = 0;
  std::vector<nlohmann::ordered_json> kept;
  kept.reserve(records_.size());
  for (size_t i = 0; i < records_.size(); ++i) {
    auto it = records_[i].find(INSERT_ID);
    if (it != records_[i].end() && it->is_string() && ids.count(it->get_ref<const std::string&>()) > 0) {
      ++removed;
      continue;
    }
    if (i < written_) ++keptWritten;
    kept.push_back(std::move(records_[i]));
  }
  records_ = std::move(kept);
  bool onDisk = true;
  if (removed > 0) {
    written_ = keptWritten;
    fileMatches_ = false;
    onDisk = IsOpen() && Persist();
  }
  if (durable != nullptr) *durable = onDisk;
  return removed;
}

void EventQueueFile::Clear() {
  if (records_.empty() && fileMatches_) return;
  records_.clear();
  written_ = 0;
  fileMatches_ = false;
  if (IsOpen()) Persist();
}

size_t EventQueueFile::TakeDroppedCount() { return std::exchange(dropped_, 0); }

bool EventQueueFile::EnsureInsertId(nlohmann::ordered_json& record) {
  auto it = record.find(INSERT_ID);
  if (it != record.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) return false;
  record[INSERT_ID] = NewRecordId();
  return true;
}

bool EventQueueFile::Persist() {
  if (blocked_) return false;
  return fileMatches_ ? AppendUnwritten() : Rewrite();
}

bool EventQueueFile::AppendUnwritten() {
  if (written_ == records_.size()) return true;
  std::string text;
  for (size_t i = written_; i < records_.size(); ++i) text += Line(records_[i]);

  // A link is not followed (its target is not the queue's to change) and nothing but a regular
  // file is written to; whatever took the file's place, the next write puts the whole queue back
  // as a file of its own.
  int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
  if (fd < 0) {
    fileMatches_ = false;
    ReportFailure(errno == ELOOP ? std::string("it is a symbolic link, and links are not followed")
                                 : Format("cannot open it: {0}", std::strerror(errno)));
    return false;
  }
  struct stat before {};
  bool sized = ::fstat(fd, &before) == 0;
  if (sized && !S_ISREG(before.st_mode)) {
    ::close(fd);
    fileMatches_ = false;
    ReportFailure("it is not a regular file");
    return false;
  }
  // The records name the device: keep the file private, also one restored from a backup.
  ::fchmod(fd, 0600);
  std::string_view rest = text;
  std::string problem;
  while (!rest.empty()) {
    ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      problem = Format("cannot write it: {0}", std::strerror(errno));
      break;
    }
    rest.remove_prefix(static_cast<size_t>(n));
  }
  if (problem.empty() && ::fdatasync(fd) != 0) problem = Format("cannot flush it: {0}", std::strerror(errno));
  if (!problem.empty()) {
    // Best effort: cut a torn line off now. Whatever the result, the next write rewrites the
    // whole file, so a torn line can never swallow the records written after it.
    if (sized) {
      int truncated = ::ftruncate(fd, before.st_size);
      (void)truncated;
    }
    ::close(fd);
    fileMatches_ = false;
    ReportFailure(problem);
    return false;
  }
  if (::close(fd) != 0) {
    fileMatches_ = false;
    ReportFailure(Format("cannot close it: {0}", std::strerror(errno)));
    return false;
  }
  written_ = records_.size();
  if (failing_) {
    failing_ = false;
    Log::Info(Format("The analytics queue '{0}' is written again; nothing was lost.", path_.string()));
  }
  return true;
}

bool EventQueueFile::Rewrite() {
  std::string text;
  for (const auto& record : records_) text += Line(record);
  try {
    AtomicFile::Write(path_, text);
  } catch (const Error& e) {
    ReportFailure(e.what());
    return false;
  }
  written_ = records_.size();
  fileMatches_ = true;
  if (failing_) {
    failing_ = false;
    Log::Info(Format("The analytics queue '{0}' is written again; nothing was lost.", path_.string()));
  }
  return true;
}

void EventQueueFile::TrimToLimit() {
  if (records_.size() <= maxRecords_) return;
  // Drop a tenth more than needed, so a full queue is not rewritten for every new record.
  size_t drop = records_.size() - maxRecords_ + maxRecords_ / 10;
  if (drop > records_.size()) drop = records_.size();
  records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(drop));
  written_ = drop <= written_ ? written_ - drop : 0;
  fileMatches_ = false;
  dropped_ += drop;
  Log::Warning(Format("The analytics queue '{0}' is over its limit of {1} records; the {2} oldest were dropped.",
                      IsOpen() ? path_.string() : fileName_, maxRecords_, drop));
}

int64_t EventQueueFile::NowMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string EventQueueFile::NewRecordId() {
  try {
    return DeviceId::Generate();
  } catch (const Error&) {
    // No random source: the time and a run-wide counter still tell records apart.
    static int64_t counter = 0;
    return Format("{0}-{1}", NowMilliseconds(), ++counter);
  }
}

void EventQueueFile::ReportFailure(const std::string& problem) {
  if (failing_) return;  // one line per run of failures, not one per record
  failing_ = true;
  Log::Error(Format("Could not write the analytics queue '{0}' ({1}); its records are kept in memory and written "
                    "as soon as the disk allows.",
                    path_.string(), problem));
}

bool EventQueueFile::OpenWhenReady(const std::optional<std::filesystem::path>& folder, std::string& deviceId,
                                   std::string_view what) {
  if (IsOpen()) return true;
  if (!folder && !DataDirectory::IsInitialised()) {
    if (!warnedUnbound_) {
      warnedUnbound_ = true;
      Log::Warning(Format("{0} are kept in memory until the data folder is chosen.", what));
    }
    return false;
  }
  const std::filesystem::path& where = folder ? *folder : DataDirectory::Path();
  try {
    deviceId = DeviceId::LoadOrCreate(where);
  } catch (const Error& e) {
    // The records still count without it; the uploader can fill it in.
    Log::Error(Format("{0} go without a device id: {1}", what, e.what()));
  }
  Open(where, [&deviceId](nlohmann::ordered_json& record) {
    auto it = record.find("device_id");
    if (it != record.end() && it->is_string() && it->get_ref<const std::string&>().empty()) *it = deviceId;
  });
  return true;
}

}  // namespace Engine
