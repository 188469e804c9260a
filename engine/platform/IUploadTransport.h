#pragma once
// IUploadTransport: how an analytics batch travels, nothing more. The uploader decides what to
// send and what the answer means (EventUploadPolicy); a transport posts one JSON body to one
// address and tells what came back. CurlUploadTransport is the native one (it waits, on the
// uploader's own thread); IAsyncUploadTransport is the kind that never waits, for a platform
// without threads (the browser's fetch, FetchUploadTransport, driven by FrameEventUploader).
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/EventUploadPolicy.h"

namespace Engine {

struct UploadRequest {
  std::string url;   // already checked by UploadEndpoint; a transport checks again
  std::string body;  // application/json; holds the API key
  std::chrono::milliseconds timeout{std::chrono::seconds(30)};
  std::chrono::milliseconds connectTimeout{std::chrono::seconds(10)};
};

class IUploadTransport {
 public:
  virtual ~IUploadTransport() = default;
  // Posts `request` and waits for the answer. `cancelled` is asked every few milliseconds while
  // the request runs; once it answers true the request is abandoned and the answer says
  // `cancelled`. Never throws; a failure is an answer without a status and with a problem that
  // names no secret.
  virtual UploadAnswer Post(const UploadRequest& request, const std::function<bool()>& cancelled) = 0;
};

// A transport that only starts a request and is asked, later, whether its answer came. At most
// one request runs at a time. Nothing here waits or throws; a failure is an answer without a
// status and with a problem that names no secret.
class IAsyncUploadTransport {
 public:
  virtual ~IAsyncUploadTransport() = default;
  // Starts posting `request` and returns at once. A request still running is abandoned first.
  virtual void Start(const UploadRequest& request) = 0;
  // The answer once the request has finished (then the transport is idle again); none while it
  // runs or when no request was started.
  virtual std::optional<UploadAnswer> Poll() = 0;
  // Abandons the running request, if any: its answer is never reported.
  virtual void Cancel() = 0;
};

}  // namespace Engine
