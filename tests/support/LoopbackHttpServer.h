#pragma once
// LoopbackHttpServer: a small HTTP/1.1 server on 127.0.0.1 for the analytics tests, so that the
// uploader talks to a real socket without anything leaving the machine. It answers one
// connection at a time on its own thread, through a handler the test sets, and keeps every
// request it read in full:
//
//   LoopbackHttpServer server;                         // listening on an ephemeral port
//   server.SetHandler([](const auto& request) { return LoopbackHttpServer::Reply{500}; });
//   ... client.SetServerUrl(server.Url("/2/httpapi")) ...
//   server.WaitForRequests(3, 5s);
//
// A reply can also reset the connection instead of answering, or hold the answer until the test
// releases it (a slow server).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Corvane::Testing {

class LoopbackHttpServer {
 public:
  struct Request {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;  // names lower case
    std::string body;
    std::chrono::steady_clock::time_point received;
    std::string Header(const std::string& lowerName) const;
  };
  struct Reply {
    int status = 200;
    std::string body = "{\"code\":200}";
    std::vector<std::pair<std::string, std::string>> headers;
    // Close the connection with a reset instead of answering.
    bool reset = false;
    // Hold the answer until Release() (or Stop()).
    bool hold = false;

    static Reply Status(int status, std::string body = "{}") {
      Reply reply;
      reply.status = status;
      reply.body = std::move(body);
      return reply;
    }
  };
  using Handler = std::function<Reply(const Request&)>;

  // Listens on 127.0.0.1:`port` (0: any free port). Throws std::runtime_error when it cannot.
  explicit LoopbackHttpServer(int port = 0);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int Port() const { return port_; }
  // "http://127.0.0.1:PORT" + path.
  std::string Url(const std::string& path = "/2/httpapi") const;

  // The handler for the requests from now on (default: 200 to everything).
  void SetHandler(Handler handler);
  // Lets every held answer go.
  void Release();
  // Stops listening and answering; a held answer is dropped with its connection.
  void Stop();

  // Every request read in full so far, in order.
  std::vector<Request> Requests() const;
  size_t RequestCount() const;
  // Whether a held answer is waiting for Release().
  bool Holding() const { return holding_; }
  // Waits until `count` requests have been read; false on timeout.
  bool WaitForRequests(size_t count, std::chrono::milliseconds timeout) const;
  bool WaitUntilHolding(std::chrono::milliseconds timeout) const;

  // A port on 127.0.0.1 that nothing listens on now (for a server that is down).
  static int FreePort();

 private:
  void Serve();
  void Answer(int fd);

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> holding_{false};
  bool released_ = false;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  Handler handler_;
  std::vector<Request> requests_;
  std::thread thread_;
};

}  // namespace Corvane::Testing
