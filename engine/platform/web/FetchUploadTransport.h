#pragma once
// FetchUploadTransport: analytics uploads through the browser's fetch, for FrameEventUploader.
// A request is started and left to the browser; the frame loop only asks, once a frame, whether
// its answer came. Only an address UploadEndpoint allows is posted to (checked again here);
// redirects are not followed (the policy reads one as a refusal), no cookies or referrer go
// with it, and a request that has not finished within its timeout is abandoned and counts as
// no answer. Retry-After is read where the service lets the page see it (CORS).
//
// The body holds the API key; nothing here logs the body or the address.
#include "engine/platform/IUploadTransport.h"

namespace Engine {

class FetchUploadTransport final : public IAsyncUploadTransport {
 public:
  FetchUploadTransport() = default;
  ~FetchUploadTransport() override;
  FetchUploadTransport(const FetchUploadTransport&) = delete;
  FetchUploadTransport& operator=(const FetchUploadTransport&) = delete;

  void Start(const UploadRequest& request) override;
  std::optional<UploadAnswer> Poll() override;
  void Cancel() override;

 private:
  int request_ = 0;                      // the page's number of the running request; 0 for none
  std::optional<UploadAnswer> refused_;  // an address refused before any request
};

}  // namespace Engine
