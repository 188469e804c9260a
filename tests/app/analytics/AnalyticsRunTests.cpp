// Analytics delivery by the real executable: the game played by the bot, headless, with its
// uploads pointed at a server this test starts on the loopback address. Every event of a run
// arrives once; a run that cannot reach the service keeps its events for the next one; a run
// killed between sending a batch and writing down its answer loses nothing and never sends again
// what was answered; a no sends nothing and deletes the queue; and a headless run without both
// command-line answers never uploads at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/EventAnalyticsClient.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/TempDir.h"
#include "support/LoopbackHttpServer.h"

extern char** environ;

namespace {

using Corvane::Testing::LoopbackHttpServer;
using Corvane::Testing::TempDir;
using json = nlohmann::ordered_json;
using Reply = LoopbackHttpServer::Reply;
using Request = LoopbackHttpServer::Request;

// Not a real key; what matters is that it never shows in the game's output.
constexpr const char* KEY = "corvane-test-key-7d1f";

// The process environment with the analytics variables this test decides on, and no proxy.
std::vector<std::string> Environment() {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("CORVANE_ANALYTICS_", 0) == 0) continue;
    env.push_back(entry);
  }
  env.push_back(std::string("CORVANE_ANALYTICS_KEY=") + KEY);
  return env;
}

struct Exit {
  int code = -1;
  int signal = 0;
  std::string output;
};

pid_t Start(const std::vector<std::string>& arguments, const std::filesystem::path& logFile) {
  std::vector<std::string> args{CORVANE_EXE};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = Environment();
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

Exit Finish(pid_t pid, const std::filesystem::path& logFile) {
  Exit exit;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid) {
    if (WIFEXITED(status)) exit.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) exit.signal = WTERMSIG(status);
  }
  std::ifstream in(logFile);
  std::stringstream text;
  text << in.rdbuf();
  exit.output = text.str();
  return exit;
}

// What the service took: every event of every request it answered with 200, in order.
class Service {
 public:
  // `answer(n, request)` for the n-th request; 200 unless it says otherwise.
  explicit Service(LoopbackHttpServer& server, std::function<Reply(int, const Request&)> answer = {}) {
    server.SetHandler([this, answer](const Request& request) {
      std::lock_guard lock(mutex_);
      const json body = json::parse(request.body);
      keys_.insert(body.at("api_key").get<std::string>());
      Reply reply = answer ? answer(requests_, request) : Reply{};
      ++requests_;
      if (reply.status == 200)
        for (const auto& e : body.at("events")) accepted_.push_back(e);
      return reply;
    });
  }
  std::vector<json> Accepted() const {
    std::lock_guard lock(mutex_);
    return accepted_;
  }
  std::set<std::string> Keys() const {
    std::lock_guard lock(mutex_);
    return keys_;
  }

 private:
  mutable std::mutex mutex_;
  int requests_ = 0;
  std::vector<json> accepted_;
  std::set<std::string> keys_;
};

std::vector<std::string> IdsOf(const std::vector<json>& events) {
  std::vector<std::string> ids;
  for (const auto& e : events) ids.push_back(e.at("insert_id").get<std::string>());
  return ids;
}

std::vector<std::string> IdsOfBody(const std::string& body) {
  const json doc = json::parse(body);
  std::vector<std::string> ids;
  for (const auto& e : doc.at("events")) ids.push_back(e.at("insert_id").get<std::string>());
  return ids;
}

bool Unique(const std::vector<std::string>& ids) { return std::set<std::string>(ids.begin(), ids.end()).size() == ids.size(); }

bool Contains(const std::vector<std::string>& all, const std::string& id) {
  return std::find(all.begin(), all.end(), id) != all.end();
}

// The queue the next launch finds in the data folder.
std::vector<json> Queued(const std::filesystem::path& dataDir) {
  return Engine::EventAnalyticsClient(dataDir).PendingEvents();
}

std::string DownUrl() { return "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::FreePort()) + "/2/httpapi"; }

class AnalyticsRun : public ::testing::Test {
 protected:
  Exit Run(std::vector<std::string> args, const std::string& name) {
    args.insert(args.end(), {"--headless", "--data-dir", data.Path().string()});
    const auto log = logs / (name + ".log");
    return Finish(Start(args, log), log);
  }
  static std::vector<std::string> Uploading(const std::string& url) {
    return {"--analytics-consent", "yes", "--analytics-endpoint", url};
  }
  static std::vector<std::string> Autoplay(const std::string& seed = "3") {
    return {"--autoplay", "--levels", "1", "--seed", seed};
  }
  static std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  TempDir data;
  TempDir logs;
  LoopbackHttpServer server;
};

TEST_F(AnalyticsRun, EveryEventOfARunArrivesOnceAndTheQueueIsLeftEmpty) {
  Service service(server);
  const Exit exit = Run(Join(Uploading(server.Url()), Autoplay()), "run");
  ASSERT_EQ(exit.code, 0) << exit.output;
  const std::vector<json> events = service.Accepted();
  ASSERT_FALSE(events.empty()) << exit.output;
  EXPECT_TRUE(Unique(IdsOf(events))) << "each event once";
  // The client numbers a run's events from 1: none is missing, and they came oldest first.
  for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].at("event_id"), static_cast<int64_t>(i + 1)) << i;
  std::vector<std::string> types;
  for (const auto& e : events) types.push_back(e.at("event_type").get<std::string>());
  EXPECT_EQ(types.front(), Engine::EventAnalyticsClient::SESSION_START_EVENT);
  EXPECT_EQ(types.back(), Engine::EventAnalyticsClient::SESSION_END_EVENT) << "the exit's flush sent the last one";
  for (const char* type : {"session_first", "session_start", "tutorial_started"})
    EXPECT_TRUE(Contains(types, type)) << type;
  EXPECT_TRUE(Contains(types, "level_completed") || Contains(types, "level_failed"));
  EXPECT_EQ(service.Keys(), std::set<std::string>{KEY}) << "the key from CORVANE_ANALYTICS_KEY";
  EXPECT_TRUE(Queued(data.Path()).empty());
  EXPECT_EQ(exit.output.find(KEY), std::string::npos) << "the key never reaches the log";
}

TEST_F(AnalyticsRun, WithTheServiceDownTheEventsWaitAndTheNextRunDeliversThem) {
  const Exit down = Run(Join(Uploading(DownUrl()), Autoplay()), "down");
  ASSERT_EQ(down.code, 0) << down.output;
  const std::vector<std::string> waiting = IdsOf(Queued(data.Path()));
  ASSERT_GE(waiting.size(), 5u) << down.output;
  EXPECT_NE(down.output.find("Analytics upload failed"), std::string::npos) << down.output;

  Service service(server);
  const Exit up = Run(Join(Uploading(server.Url()), Autoplay("4")), "up");
  ASSERT_EQ(up.code, 0) << up.output;
  const std::vector<std::string> delivered = IdsOf(service.Accepted());
  EXPECT_TRUE(Unique(delivered));
  ASSERT_GE(delivered.size(), waiting.size());
  EXPECT_TRUE(std::equal(waiting.begin(), waiting.end(), delivered.begin())) << "the backlog first, as it was";
  EXPECT_TRUE(Queued(data.Path()).empty());
}

TEST_F(AnalyticsRun, AKillBetweenSendingAndTheAnswerLosesNothingAndResendsOnlyTheUnansweredBatch) {
  std::atomic<pid_t> child{-1};
  std::mutex mutex;
  std::vector<std::string> answered, unanswered;
  // The first batch is answered; the game is killed while the second one waits for its answer.
  server.SetHandler([&](const Request& request) {
    std::lock_guard lock(mutex);
    if (answered.empty()) {
      answered = IdsOfBody(request.body);
      return Reply{};
    }
    if (unanswered.empty()) {
      unanswered = IdsOfBody(request.body);
      ::kill(child.load(), SIGKILL);
    }
    return Reply::Status(503);
  });
  const auto log = logs / "killed.log";
  child = Start(Join(Join(Uploading(server.Url()), Autoplay()), {"--headless", "--data-dir", data.Path().string()}), log);
  const Exit killed = Finish(child, log);
  ASSERT_EQ(killed.signal, SIGKILL) << killed.output;
  ASSERT_FALSE(answered.empty());
  ASSERT_FALSE(unanswered.empty());
  const std::vector<std::string> left = IdsOf(Queued(data.Path()));
  for (const std::string& id : unanswered) EXPECT_TRUE(Contains(left, id)) << "the unanswered batch is still queued";
  for (const std::string& id : answered) EXPECT_FALSE(Contains(left, id)) << "the answered batch left the disk first";

  Service service(server);
  const Exit next = Run(Join(Uploading(server.Url()), {"--frames", "120"}), "next");
  ASSERT_EQ(next.code, 0) << next.output;
  const std::vector<std::string> delivered = IdsOf(service.Accepted());
  EXPECT_TRUE(Unique(delivered));
  for (const std::string& id : left) EXPECT_TRUE(Contains(delivered, id)) << "nothing lost";
  for (const std::string& id : unanswered) EXPECT_TRUE(Contains(delivered, id)) << "re-sent with the same insert_id";
  for (const std::string& id : answered) EXPECT_FALSE(Contains(delivered, id)) << "never sent twice once answered";
  EXPECT_TRUE(Queued(data.Path()).empty());
}

TEST_F(AnalyticsRun, ANoSendsNothingAndDeletesWhatWasQueued) {
  ASSERT_EQ(Run(Join(Uploading(DownUrl()), {"--frames", "120"}), "queued").code, 0);
  ASSERT_FALSE(Queued(data.Path()).empty());
  const Exit no = Run({"--analytics-consent", "no", "--analytics-endpoint", server.Url(), "--frames", "120"}, "no");
  ASSERT_EQ(no.code, 0) << no.output;
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_TRUE(Queued(data.Path()).empty());
  EXPECT_FALSE(Engine::PrefsStore(data.Path()).HasKey("AnalyticsConsent")) << "the command line answers for its run only";
}

TEST_F(AnalyticsRun, AHeadlessRunUploadsOnlyWithConsentAndAnAddressOnItsCommandLine) {
  // Everything else says yes and points at the test's server: the settings file and the
  // player's stored answer.
  Engine::AtomicFile::Write(data / "settings.json", json{{"analyticsEndpoint", server.Url()}}.dump());
  {
    Engine::PrefsStore store(data.Path());
    store.SetString("AnalyticsConsent", "yes");
    ASSERT_TRUE(store.Save());
  }
  const std::vector<std::vector<std::string>> withoutBoth = {
      {},
      {"--analytics-consent", "yes"},
      {"--analytics-endpoint", server.Url()},
  };
  for (const auto& args : withoutBoth) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const Exit exit = Run(Join(args, {"--frames", "120"}), "headless");
    ASSERT_EQ(exit.code, 0) << exit.output;
    EXPECT_EQ(server.RequestCount(), 0u) << exit.output;
  }
  EXPECT_FALSE(Queued(data.Path()).empty()) << "the events are kept meanwhile";
  // Both given: the same run uploads (so the runs above would have, had they been allowed).
  Service service(server);
  ASSERT_EQ(Run(Join(Uploading(server.Url()), {"--frames", "120"}), "both").code, 0);
  EXPECT_GT(server.RequestCount(), 0u);
  EXPECT_TRUE(Queued(data.Path()).empty());
}

}  // namespace
