// The main thread's share of analytics delivery, per frame, whatever the network does: the
// uploader's Pump (it writes the lines the uploader's thread collected) while that thread talks
// to a loopback server that answers at once, one that never answers, or none at all. The goal
// is under 0.05 ms (50 us) a frame in every case; the times are per frame (manual timing of the
// frame's delivery work only).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/CurlUploadTransport.h"
#include "engine/platform/EventAnalyticsClient.h"
#include "engine/platform/EventUploader.h"
#include "support/LoopbackHttpServer.h"

namespace {

using Corvane::Testing::LoopbackHttpServer;
using namespace std::chrono_literals;

enum Network { Healthy = 0, Hanging = 1, Down = 2 };

std::filesystem::path NewFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "corvane-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

void BM_UploaderFrameCost(benchmark::State& state) {
  const auto network = static_cast<Network>(state.range(0));
  Engine::Log::SetStderrEnabled(false);
  const std::filesystem::path folder = NewFolder();
  LoopbackHttpServer server;
  server.SetHandler([network](const LoopbackHttpServer::Request&) {
    LoopbackHttpServer::Reply reply;
    reply.hold = network == Hanging;
    return reply;
  });
  const std::string url =
      network == Down ? "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::FreePort()) + "/2/httpapi" : server.Url();
  {
    Engine::EventAnalyticsClient client(folder);
    client.SetServerUrl(url);
    client.Init("0123456789abcdef0123456789abcdef");
    client.SetUploadConsent(Engine::UploadConsent::Given);
    Engine::UploadTimings timings;
    timings.firstRetry = 5ms;
    timings.longestWait = 50ms;
    Engine::EventUploader uploader(client, std::make_unique<Engine::CurlUploadTransport>(), timings);
    int frame = 0;
    for (auto _ : state) {
      // A frame: now and then the game logs an event (its append to the queue file is the
      // event's cost, not the delivery's, and is not timed), then the delivery's own work.
      if (++frame % 20 == 0) client.LogEvent("level_stage_completed", nlohmann::ordered_json{{"stage_id", frame}});
      const auto start = std::chrono::steady_clock::now();
      uploader.Pump();
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      // The rest of the frame, while the uploader's thread works.
      std::this_thread::sleep_for(500us);
    }
    server.Release();
    uploader.Stop(0ms);
    state.counters["requests"] = uploader.RequestCount();
    state.counters["waiting"] = static_cast<double>(client.PendingCount());
  }
  server.Stop();
  std::filesystem::remove_all(folder);
  Engine::Log::SetStderrEnabled(true);
}
// 2,000 frames each, an event every 20: long enough for the uploader to send, fail and wait many
// times meanwhile (the counters say how often).
BENCHMARK(BM_UploaderFrameCost)
    ->Arg(Healthy)
    ->Arg(Hanging)
    ->Arg(Down)
    ->ArgName("network")
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
