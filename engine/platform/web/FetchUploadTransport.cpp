/*
 * Runs one upload at a time through the page's functions. Start begins it, Poll hands its answer
 * over once, and Cancel drops it. A refused address never reaches the page: its answer waits in
 * refused_ for the next Poll, so the caller learns of a refusal the same way as of a finished
 * request.
 */
#include "engine/platform/web/FetchUploadTransport.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/platform/UploadEndpoint.h"

// The page side is web_upload.js.
extern "C" {
int corvane_upload_start(const char* url, const char* body, int timeoutMs);
int corvane_upload_finished(int request);
int corvane_upload_status(int request);
char* corvane_upload_text(int request, int which);
void corvane_upload_forget(int request);
}

namespace Engine {

namespace {

enum Text { PROBLEM = 0, BODY = 1, RETRY_AFTER = 2 };

std::string TextOf(int request, Text which) {
  // The unique_ptr frees the page's text even if building the string throws; a null pointer reads
  // as an empty string.
  std::unique_ptr<char, decltype(&std::free)> text(corvane_upload_text(request, which), &std::free);
  return text ? std::string(text.get()) : std::string();
}

}  // namespace

FetchUploadTransport::~FetchUploadTransport() { Cancel(); }

void FetchUploadTransport::Start(const UploadRequest& request) {
  Cancel();
  if (!UploadEndpoint::IsAllowed(request.url)) {
    UploadAnswer answer;
    answer.problem = std::string("the address is not one uploads may go to (") + UploadEndpoint::RULE + ")";
    refused_ = answer;
    return;
  }
  // A timeout of 0 or less is raised to 1 ms.
  const auto timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(1, request.timeout.count()));
  request_ = corvane_upload_start(request.url.c_str(), request.body.c_str(), timeout);
}

std::optional<UploadAnswer> FetchUploadTransport::Poll() {
  if (refused_) {
    std::optional<UploadAnswer> answer = std::move(refused_);
    // A moved-from optional still holds a value, so without this reset the next Poll would answer
    // again.
    refused_.reset();
    return answer;
  }
  if (request_ == 0 || corvane_upload_finished(request_) == 0) return std::nullopt;
  UploadAnswer answer;
  answer.status = corvane_upload_status(request_);
  answer.problem = TextOf(request_, PROBLEM);
  answer.body = TextOf(request_, BODY);
  answer.retryAfter = TextOf(request_, RETRY_AFTER);
  // The status and texts are read before the number is given up.
  corvane_upload_forget(request_);
  request_ = 0;
  return answer;
}

void FetchUploadTransport::Cancel() {
  refused_.reset();
  if (request_ != 0) corvane_upload_forget(request_);
  request_ = 0;
}

}  // namespace Engine
