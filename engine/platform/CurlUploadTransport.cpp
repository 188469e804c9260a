#include "engine/platform/CurlUploadTransport.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <mutex>
#include <string>

#include "engine/platform/UploadEndpoint.h"

namespace Engine {

namespace {

// curl_global_init is not thread-safe in every build of libcurl: once, before any transfer.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Received {
  std::string body;
  std::string retryAfter;
};

constexpr size_t MAX_ANSWER_BYTES = 64 * 1024;  // the service answers in a few hundred bytes

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* received = static_cast<Received*>(user);
  const size_t n = size * count;
  if (received->body.size() < MAX_ANSWER_BYTES)
    received->body.append(data, std::min(n, MAX_ANSWER_BYTES - received->body.size()));
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* received = static_cast<Received*>(user);
  const size_t n = size * count;
  std::string line(data, n);
  const std::string name = "retry-after:";
  if (line.size() > name.size()) {
    std::string start = line.substr(0, name.size());
    for (char& c : start) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (start == name) {
      std::string value = line.substr(name.size());
      const size_t first = value.find_first_not_of(" \t");
      const size_t last = value.find_last_not_of(" \t\r\n");
      received->retryAfter = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    }
  }
  return n;
}

// The host as libcurl itself reads the address, so that no difference between two readers of a
// tricky address lets a request leave for another host than the one checked.
std::string CurlHost(const std::string& url, std::string& scheme) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), curl_url_cleanup);
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
  char* host = nullptr;
  char* sch = nullptr;
  std::string out;
  if (curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK && host != nullptr) out = host;
  if (curl_url_get(handle.get(), CURLUPART_SCHEME, &sch, 0) == CURLUE_OK && sch != nullptr) scheme = sch;
  curl_free(host);
  curl_free(sch);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Bare(std::string host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  return host;
}

UploadAnswer Problem(std::string what) {
  UploadAnswer answer;
  answer.problem = std::move(what);
  return answer;
}

}  // namespace

CurlUploadTransport::CurlUploadTransport() { GlobalInit(); }

CurlUploadTransport::~CurlUploadTransport() = default;

UploadAnswer CurlUploadTransport::Post(const UploadRequest& request, const std::function<bool()>& cancelled) {
  const UploadEndpoint::Kind kind = UploadEndpoint::Classify(request.url);
  if (kind == UploadEndpoint::Kind::Refused) return Problem("the address is not allowed");
  std::string scheme;
  const std::string host = CurlHost(request.url, scheme);
  const bool loopback = kind == UploadEndpoint::Kind::LoopbackHttp;
  if (host.empty() || Bare(host) != Bare(UploadEndpoint::Host(request.url)) ||
      scheme != (loopback ? "http" : "https") || (loopback && !UploadEndpoint::IsLoopbackHost(host)))
    return Problem("the address is not allowed");

  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
  std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
  if (!easy || !multi) return Problem("the network library could not start");
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
      curl_slist_append(nullptr, "Content-Type: application/json"), curl_slist_free_all);
  // No "Expect: 100-continue" wait before larger bodies.
  headers.reset(curl_slist_append(headers.release(), "Expect:"));

  Received received;
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, loopback ? "http" : "https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (loopback) curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_POST, 1L);
  curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.body.data());
  curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &received);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &received);
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Corvane");

  if (curl_multi_add_handle(multi.get(), e) != CURLM_OK) return Problem("the network library could not start");
  int running = 1;
  bool gaveUp = false;
  while (running > 0) {
    if (cancelled && cancelled()) {
      gaveUp = true;
      break;
    }
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
    if (running > 0) curl_multi_poll(multi.get(), nullptr, 0, 10, nullptr);
  }
  CURLcode result = CURLE_OK;
  bool done = false;
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == e) {
      result = message->data.result;
      done = true;
    }
  }
  long status = 0;
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
  curl_multi_remove_handle(multi.get(), e);

  if (gaveUp) {
    UploadAnswer answer = Problem("abandoned");
    answer.cancelled = true;
    return answer;
  }
  if (!done) return Problem("the network library failed");
  // libcurl's own words for the kind of failure: they name no address and no key.
  if (result != CURLE_OK) return Problem(curl_easy_strerror(result));
  UploadAnswer answer;
  answer.status = static_cast<int>(status);
  answer.body = std::move(received.body);
  answer.retryAfter = std::move(received.retryAfter);
  return answer;
}

}  // namespace Engine
