#pragma once
// IUploadTransport: how an analytics batch travels, nothing more. The uploader decides what to
// send and what the answer means (EventUploadPolicy); a transport posts one JSON body to one
// address and tells what came back. CurlUploadTransport is the native one.
#include <chrono>
#include <functional>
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

}  // namespace Engine
