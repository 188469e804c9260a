/*
 * Checks the queue that keeps records in a file, one JSON object per line, until they are
 * acknowledged, removed by id, cleared or pushed out by the limit. Push says whether the record
 * reached the disk; one that did not stays in memory, counts as unwritten and goes out with a
 * later write. The tests prepare or spoil the file by hand, open a queue over it, and compare the
 * records in memory with the file or with what a freshly opened queue reads. Each record carries a
 * number n, so a loss or a change of order shows in a short list.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/platform/EventQueueFile.h"

using namespace Engine;
using Corvane::Testing::ModeOf;
using Corvane::Testing::ReadFile;
using Corvane::Testing::TempDir;
using Corvane::Testing::WriteFile;
using json = nlohmann::ordered_json;

namespace {

constexpr const char* FILE_NAME = "events.jsonl";

json Record(int n) { return json{{"n", n}}; }

std::vector<int> Numbers(const EventQueueFile& queue) {
  std::vector<int> numbers;
  for (const auto& r : queue.Records()) numbers.push_back(r.at("n").get<int>());
  return numbers;
}

// The file's lines without the insert_id every record gets.
std::string WithoutIds(const std::string& text) {
  // Expected texts cannot name the generated ids, so each record is parsed, stripped of its id and
  // written out again. The fields keep their order because json is the ordered type here.
  std::string out;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    json record = json::parse(text.substr(start, end - start));
    record.erase(EventQueueFile::INSERT_ID);
    out += record.dump() + "\n";
  }
  // A last piece without a newline is added as it is, so a missing line end shows in the
  // comparison.
  return out + text.substr(start);
}

class EventQueueFileTest : public ::testing::Test {
 protected:
  // Opens another queue over the same file, as the next start would. It sees the file as it stands
  // at that moment, even while an earlier queue is still open.
  EventQueueFile Reopen(size_t max = EventQueueFile::DEFAULT_MAX_RECORDS) {
    EventQueueFile queue(FILE_NAME, max);
    queue.Open(dir.Path());
    return queue;
  }
  TempDir dir;
  // Has to stay below dir: members are initialised in the order they are declared, and this one is
  // built from dir.
  std::filesystem::path file = dir / FILE_NAME;
};

TEST_F(EventQueueFileTest, RecordsSurviveARestartUntilAcknowledged) {
  {
    EventQueueFile queue(FILE_NAME);
    // Records queued before the folder is known wait in memory, then follow the file's.
    EXPECT_FALSE(queue.Push(Record(10)));
    // The false from Push means not on the disk yet, not lost.
    EXPECT_EQ(queue.UnwrittenCount(), 1u);
    WriteFile(file, json(Record(1)).dump() + "\n" + json(Record(2)).dump() + "\n");
    int completed = 0;
    // The callback can add fields to a waiting record before it is written: "late" is found again
    // below by a queue that read it from the file.
    queue.Open(dir.Path(), [&](json& r) {
      r["late"] = true;
      ++completed;
    });
    EXPECT_EQ(completed, 1) << "only the unbound record is completed";
    EXPECT_EQ(Numbers(queue), (std::vector<int>{1, 2, 10}));
    EXPECT_EQ(queue.UnwrittenCount(), 0u);
    EXPECT_TRUE(queue.Push(Record(11)));
  }
  EXPECT_EQ(ModeOf(file), 0600u);

  EventQueueFile second = Reopen();
  EXPECT_EQ(Numbers(second), (std::vector<int>{1, 2, 10, 11}));
  EXPECT_EQ(second.Records()[2].at("late"), true);

  // Four records wait, so five is out of range. Nothing is removed by the failed call, or the
  // three acknowledged next would not leave record 11.
  EXPECT_THROW(second.Acknowledge(5), ArgumentOutOfRangeError);
  second.Acknowledge(3);
  EXPECT_EQ(Numbers(second), (std::vector<int>{11}));
  EXPECT_TRUE(second.Push(Record(12)));
  EXPECT_EQ(Numbers(Reopen()), (std::vector<int>{11, 12}));
  EXPECT_EQ(dir.Entries(), std::set<std::string>{FILE_NAME}) << "no temporary file left behind";
}

TEST_F(EventQueueFileTest, ADamagedLineIsSkippedAloneAndTheFileIsRepaired) {
  // A cut-off record, a line that is JSON but no record, a blank line, and a last record whose
  // newline a crash cut off.
  WriteFile(file, "{\"n\":1}\n{\"n\":2,\"na\n[3]\n\n{\"n\":4}\n{\"n\":5}");
  {
    CapturingLogSink log;
    EventQueueFile queue = Reopen();
    EXPECT_EQ(Numbers(queue), (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "line 2 "), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "line 3 "), 1);
    // The new record needs a line of its own: put straight behind the unended {"n":5} it would
    // spoil both.
    EXPECT_TRUE(queue.Push(Record(6)));
  }
  EXPECT_EQ(WithoutIds(ReadFile(file)), "{\"n\":1}\n{\"n\":4}\n{\"n\":5}\n{\"n\":6}\n");
  CapturingLogSink log;
  EXPECT_EQ(Numbers(Reopen()), (std::vector<int>{1, 4, 5, 6}));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "the repaired file reads clean";
}

TEST_F(EventQueueFileTest, ARecordNestedPastTheLimitIsSkippedAlone) {
  // Writing the deep one back out would overflow the stack; brackets inside a string are text.
  const std::string deep = R"({"n":2,"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  // These brackets are inside a string and nest nothing, so the record must be kept.
  const std::string bracketsInText = R"({"n":4,"s":")" + std::string(100, '[') + R"("})";
  WriteFile(file, "{\"n\":1}\n" + deep + "\n{\"n\":3}\n" + bracketsInText + "\n");
  CapturingLogSink log;
  EventQueueFile queue = Reopen();
  EXPECT_EQ(Numbers(queue), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "line 2 "), 1);
  // Acknowledging a record changes the file, which shows that the deep record is gone from it and
  // that the brackets in the text come through unchanged.
  queue.Acknowledge(1);
  EXPECT_EQ(WithoutIds(ReadFile(file)), "{\"n\":3}\n" + bracketsInText + "\n");
}

TEST_F(EventQueueFileTest, ALinkInTheQueuesPlaceIsNeverFollowed) {
  TempDir outside;
  const std::filesystem::path target = outside / "elsewhere.jsonl";
  WriteFile(target, "{\"n\":1}\n");
  ::chmod(target.c_str(), 0644);
  // Both are compared because a write through the link would change the content, and giving the
  // queue file its 0600 through the link would change the mode.
  auto targetUntouched = [&] {
    EXPECT_EQ(ModeOf(target), 0644u);
    EXPECT_EQ(ReadFile(target), "{\"n\":1}\n");
  };
  // There when the queue opens: not read through, and a queue of its own starts.
  std::filesystem::create_symlink(target, file);
  {
    EventQueueFile queue = Reopen();
    EXPECT_TRUE(queue.Records().empty());
    EXPECT_TRUE(queue.Push(Record(2)));
  }
  targetUntouched();
  EXPECT_FALSE(std::filesystem::is_symlink(file));
  EXPECT_EQ(WithoutIds(ReadFile(file)), "{\"n\":2}\n");

  // Put in the file's place while the queue is open: the next write replaces the link.
  EventQueueFile queue = Reopen();
  std::filesystem::remove(file);
  std::filesystem::create_symlink(target, file);
  CapturingLogSink log;
  // The append refuses the link, so record 3 waits in memory. The Flush below then writes the
  // whole queue to a regular file in the link's place, record 2 included.
  EXPECT_FALSE(queue.Push(Record(3)));
  EXPECT_EQ(log.Count(LogLevel::Error, "symbolic link"), 1);
  EXPECT_TRUE(queue.Flush());
  targetUntouched();
  EXPECT_FALSE(std::filesystem::is_symlink(file));
  EXPECT_EQ(Numbers(Reopen()), (std::vector<int>{2, 3}));
}

TEST_F(EventQueueFileTest, AFailedWriteKeepsTheRecordsAndTheNextWriteDeliversThemAll) {
  EventQueueFile queue = Reopen();
  ASSERT_TRUE(queue.Push(Record(1)));
  // Something takes the file's place: every write to it fails, for root as well.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  {
    CapturingLogSink log;
    EXPECT_FALSE(queue.Push(Record(2)));
    EXPECT_FALSE(queue.Push(Record(3)));
    EXPECT_FALSE(queue.Flush());
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "one line for the whole run of failures";
    // Record 1 had been written before the file was lost, so only 2 and 3 count as unwritten,
    // though all three are still held.
    EXPECT_EQ(queue.UnwrittenCount(), 2u);
    EXPECT_EQ(Numbers(queue), (std::vector<int>{1, 2, 3}));
  }
  std::filesystem::remove(file);
  CapturingLogSink log;
  EXPECT_TRUE(queue.Flush());
  EXPECT_EQ(log.Count(LogLevel::Info, "written again"), 1);
  EXPECT_EQ(queue.UnwrittenCount(), 0u);
  // The whole queue is written again, the record that had reached the lost file too.
  EXPECT_EQ(Numbers(Reopen()), (std::vector<int>{1, 2, 3}));
}

TEST_F(EventQueueFileTest, PastItsLimitTheQueueDropsTheOldestRecords) {
  EventQueueFile queue = Reopen(10);
  for (int n = 1; n <= 10; ++n) queue.Push(Record(n));
  CapturingLogSink log;
  // True although old records go: the result tells only whether the new one was stored.
  EXPECT_TRUE(queue.Push(Record(11)));
  // One over the limit drops a tenth of it more, so a full queue is not rewritten every time.
  EXPECT_EQ(Numbers(queue), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
  // With a limit of 10, record 11 is one too many and a tenth of the limit is one more, so records
  // 1 and 2 go and nine remain.
  EXPECT_EQ(log.Count(LogLevel::Warning, "2 oldest"), 1);
  EXPECT_EQ(Numbers(Reopen(10)), Numbers(queue));
}

}  // namespace

namespace {

// Reading with at throws if a record has no id, so each call also checks that all of them have
// one.
std::vector<std::string> InsertIds(const EventQueueFile& queue) {
  std::vector<std::string> ids;
  for (const auto& r : queue.Records()) ids.push_back(r.at(EventQueueFile::INSERT_ID).get<std::string>());
  return ids;
}

TEST_F(EventQueueFileTest, RecordsOfAnOlderFileGetAnInsertIdOnceAndKeepIt) {
  // A file from before records carried their id, one record already with one.
  WriteFile(file, "{\"n\":1}\n{\"n\":2,\"insert_id\":\"kept\"}\n");
  std::vector<std::string> first;
  {
    EventQueueFile queue = Reopen();
    first = InsertIds(queue);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_FALSE(first[0].empty());
    EXPECT_EQ(first[1], "kept");
    queue.Push(Record(3));
  }
  EventQueueFile again = Reopen();
  const std::vector<std::string> second = InsertIds(again);
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(second[0], first[0]) << "written back: a re-send goes with the same id";
  EXPECT_EQ(second[1], "kept");
  EXPECT_NE(second[2], second[0]);
}

TEST_F(EventQueueFileTest, RemoveDropsExactlyTheGivenRecordsOnTheDiskAndTheCapCountsWhatItDropped) {
  EventQueueFile queue = Reopen(10);
  for (int n = 1; n <= 6; ++n) queue.Push(Record(n));
  const std::vector<std::string> ids = InsertIds(queue);
  // Starts as false so that the true expected below can only have come from Remove.
  bool durable = false;
  // The ids at 1 and 3 belong to records 2 and 4. An id that is not in the queue is passed over
  // and not counted.
  EXPECT_EQ(queue.Remove({ids[1], ids[3], "not-waiting"}, &durable), 2u);
  EXPECT_TRUE(durable);
  EXPECT_EQ(Numbers(queue), (std::vector<int>{1, 3, 5, 6}));
  EXPECT_EQ(Numbers(Reopen()), (std::vector<int>{1, 3, 5, 6}));
  queue.Push(Record(7));
  EXPECT_EQ(Numbers(Reopen()), (std::vector<int>{1, 3, 5, 6, 7})) << "appending after a removal keeps both";

  // Records taken out by Remove are not counted as dropped; only those the limit pushed out are.
  EXPECT_EQ(queue.TakeDroppedCount(), 0u);
  for (int n = 8; n <= 20; ++n) queue.Push(Record(n));
  // Five records waited and 13 more were pushed. The limit is passed at records 13, 15, 17 and 19
  // and two go each time, so 8 are dropped and 10 remain.
  const size_t dropped = 5 + 13 - queue.Count();
  EXPECT_EQ(queue.TakeDroppedCount(), dropped);
  EXPECT_EQ(queue.TakeDroppedCount(), 0u) << "told once";

  queue.Clear();
  EXPECT_EQ(queue.Count(), 0u);
  EXPECT_EQ(Reopen().Count(), 0u);
}

}  // namespace
