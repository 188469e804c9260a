// The analytics queue: a file an earlier run left in the data folder.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/EventAnalyticsClient.h"
#include "engine/platform/EventQueueFile.h"
#include "fuzz/entries/FuzzEntries.h"
#include "fuzz/entries/FuzzWorkspace.h"

namespace Corvane::Fuzzing {

namespace {

// Small, so that short inputs reach the oldest-first trimming too.
constexpr size_t MAX_RECORDS = 40;

size_t RecordsOnDisk(const std::filesystem::path& folder) {
  Engine::CapturingLogSink log;
  Engine::EventQueueFile queue(Engine::EventAnalyticsClient::QUEUE_FILE_NAME, MAX_RECORDS);
  queue.Open(folder);
  if (log.Count(Engine::LogLevel::Warning) + log.Count(Engine::LogLevel::Error) > 0)
    throw FuzzFault("the queue the game wrote reads as damaged: " + log.Entries().front().message);
  return queue.Count();
}

}  // namespace

void ReadEventQueue(std::string_view input) {
  FuzzWorkspace& workspace = FuzzWorkspace::Get();
  std::filesystem::path folder = workspace.FreshFolder("queue");
  FuzzWorkspace::WriteFile(folder / Engine::EventAnalyticsClient::QUEUE_FILE_NAME, input);

  // What a launch does with it: open it (damaged lines are skipped and the file rewritten
  // without them), queue the session's first event, deliver the oldest record.
  Engine::EventQueueFile queue(Engine::EventAnalyticsClient::QUEUE_FILE_NAME, MAX_RECORDS);
  queue.Open(folder);
  nlohmann::ordered_json record = {{"event_type", "session_start"}, {"insert_id", "fuzz"}};
  if (!queue.Push(record)) throw FuzzFault("a record could not be queued in a writable folder");
  if (queue.Records().back() != record) throw FuzzFault("the queued record is not the last one waiting");

  // No record the queue holds is lost: the next launch finds every one of them.
  if (RecordsOnDisk(folder) != queue.Count()) throw FuzzFault("the queue on the disk is not the queue in memory");
  queue.Acknowledge(1);
  if (RecordsOnDisk(folder) != queue.Count()) throw FuzzFault("a delivery lost or kept records on the disk");
}

}  // namespace Corvane::Fuzzing
