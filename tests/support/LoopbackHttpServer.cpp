/*
 * Runs an HTTP server on one background thread and records the requests it reads. Serve accepts a
 * connection and passes it to Answer, which reads one request, stores it, asks the handler for a
 * Reply, then sends it, holds it or resets the connection. The test's threads and the serving
 * thread share the handler, the request list and the release flag under mutex_, and changed_ wakes
 * the waiters on both sides.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <stdexcept>

namespace Corvane::Testing {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

// send may take part of the text, so the loop goes on from the bytes already sent. MSG_NOSIGNAL
// turns a client that has gone away into an error return; without it SIGPIPE could end the whole
// test process.
void SendAll(int fd, const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

}  // namespace

// Answer stores names in lower case, so a name with capitals never matches. With duplicates the
// first wins, and an absent header looks the same as an empty one.
std::string LoopbackHttpServer::Request::Header(const std::string& lowerName) const {
  for (const auto& [name, value] : headers)
    if (name == lowerName) return value;
  return {};
}

LoopbackHttpServer::LoopbackHttpServer(int port) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throw std::runtime_error("socket failed");
  int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address = Loopback(port);
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 16) != 0) {
    ::close(listenFd_);
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno));
  }
  // With port 0 the kernel picks the port at bind, so the real number has to be read back for Url.
  socklen_t length = sizeof address;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  handler_ = [](const Request&) { return Reply{}; };
  // Started last, because Serve uses listenFd_ and Answer copies handler_ at once.
  thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::SetHandler(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

void LoopbackHttpServer::Release() {
  {
    std::lock_guard lock(mutex_);
    released_ = true;
  }
  changed_.notify_all();
}

void LoopbackHttpServer::Stop() {
  // Makes a second call harmless, such as the destructor after an explicit Stop.
  if (!thread_.joinable()) return;
  // Set before Release, so that a held Answer wakes to find it true and drops the connection. The
  // join comes before the close, so Serve never polls a closed descriptor.
  stopping_ = true;
  Release();
  thread_.join();
  ::close(listenFd_);
  listenFd_ = -1;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

size_t LoopbackHttpServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

bool LoopbackHttpServer::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // Counts from the server's start, so requests that arrived before the call count too and may end
  // the wait at once.
  return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

bool LoopbackHttpServer::WaitUntilHolding(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return holding_.load(); });
}

int LoopbackHttpServer::FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback(0);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

void LoopbackHttpServer::Serve() {
  while (!stopping_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 20 ms limit lets an idle thread notice stopping_ soon, which bounds how long Stop waits
    // in join.
    if (::poll(&p, 1, 20) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    Answer(fd);
  }
}

void LoopbackHttpServer::Answer(int fd) {
  // Read the head, then Content-Length bytes of body.
  std::string data;
  char buffer[16384];
  size_t headEnd = std::string::npos;
  size_t bodyLength = 0;
  Request request;
  // Appends one chunk to data. False means the client closed, the socket failed or the server is
  // stopping; a silent client is waited for until then.
  auto readMore = [&]() -> bool {
    pollfd p{fd, POLLIN, 0};
    while (!stopping_) {
      int ready = ::poll(&p, 1, 20);
      if (ready < 0) return false;
      if (ready == 0) continue;
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      data.append(buffer, static_cast<size_t>(n));
      return true;
    }
    return false;
  };
  while (headEnd == std::string::npos) {
    if (!readMore()) {
      ::close(fd);
      return;
    }
    // Searches all of data, since the blank line can be split between two reads. Body bytes may
    // already follow it.
    headEnd = data.find("\r\n\r\n");
  }
  {
    std::string head = data.substr(0, headEnd);
    size_t lineEnd = head.find("\r\n");
    std::string first = head.substr(0, lineEnd);
    size_t space = first.find(' ');
    request.method = first.substr(0, space);
    // For "POST /2/httpapi HTTP/1.1" the spaces are at 4 and 15, so this takes 15 - 4 - 1 = 10
    // characters from 5: "/2/httpapi".
    request.target = first.substr(space + 1, first.find(' ', space + 1) - space - 1);
    size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (at < head.size()) {
      size_t end = head.find("\r\n", at);
      if (end == std::string::npos) end = head.size();
      std::string line = head.substr(at, end - at);
      size_t colon = line.find(':');
      if (colon != std::string::npos) request.headers.emplace_back(Lower(Trim(line.substr(0, colon))), Trim(line.substr(colon + 1)));
      at = end + 2;
    }
    const std::string length = request.Header("content-length");
    bodyLength = length.empty() ? 0 : std::stoul(length);
  }
  // The 4 is the blank line's "\r\n\r\n": with headEnd 80 and a length of 12, reading goes on
  // until data has 96 bytes.
  while (data.size() < headEnd + 4 + bodyLength) {
    if (!readMore()) {
      ::close(fd);
      return;
    }
  }
  request.body = data.substr(headEnd + 4, bodyLength);
  request.received = std::chrono::steady_clock::now();

  Handler handler;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    // Copied so that it runs without the lock: a handler may then call SetHandler or RequestCount
    // on this server without deadlock.
    handler = handler_;
  }
  changed_.notify_all();
  Reply reply = handler(request);

  if (reply.hold) {
    std::unique_lock lock(mutex_);
    // Cleared as each hold begins, so an earlier Release does not let this answer go.
    released_ = false;
    holding_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_ || stopping_.load(); });
    holding_ = false;
    if (stopping_) {
      lock.unlock();
      ::close(fd);
      return;
    }
  }
  if (reply.reset) {
    linger hard{1, 0};  // close at once with a reset, no answer
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(fd);
    return;
  }
  std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
  answer += "Content-Type: application/json\r\nConnection: close\r\n";
  answer += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  for (const auto& [name, value] : reply.headers) answer += name + ": " + value + "\r\n";
  answer += "\r\n" + reply.body;
  SendAll(fd, answer);
  ::shutdown(fd, SHUT_WR);
  // Let the client read the answer and close first.
  pollfd p{fd, POLLIN, 0};
  // Ends when the client closes, after 20 ms of silence or after 50 reads.
  for (int i = 0; i < 50 && ::poll(&p, 1, 20) > 0; ++i) {
    if (::recv(fd, buffer, sizeof buffer, 0) <= 0) break;
  }
  ::close(fd);
}

}  // namespace Corvane::Testing
